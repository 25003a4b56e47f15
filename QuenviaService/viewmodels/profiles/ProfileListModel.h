#pragma once
#include "models/ProfileModel.h"
#include "viewmodels/common/RowListModel.h"

#include <QUuid>

#include <vector>

namespace quenvia {

// The profiles screen's cards, in the server's order: name, picture, age
// label, whether it is the current profile and whether the current profile may
// set its PIN code. A reload with the same profiles refreshes the rows in
// place, so the focused card keeps its focus.
class ProfileListModel : public RowListModel
{
    Q_OBJECT

public:
    enum Role {
        ProfileIdRole = Qt::UserRole + 1,
        NameRole,
        IsChildRole,
        AgeLabelRole,
        IsCurrentRole,
        CanEditRole,
        HasPinCodeRole,
        IconRole,
        IconSelectedRole,
    };

    using RowListModel::RowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<ProfileModel> &rows() const { return m_rows; }
    const ProfileModel *at(int row) const;
    const ProfileModel *find(const QUuid &id) const;
    QUuid currentId() const { return m_currentId; }

    // canEdit is worked out here: a child's profile, while the current one is not a child's.
    void replace(std::vector<ProfileModel> profiles, const QUuid &currentId, bool currentIsChild);

private:
    std::vector<ProfileModel> m_rows;
    QUuid m_currentId;
};

} // namespace quenvia
