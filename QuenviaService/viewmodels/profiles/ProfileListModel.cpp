/*
 * Serves a stored vector of profiles to a view, role by role. Reads go through at, whose bounds
 * check also guards data, while icons, the age label and the current mark are derived on each
 * read. New data comes in through replace, which settles canEdit and the current id before the
 * rows are synchronised.
 */
#include "viewmodels/profiles/ProfileListModel.h"

#include "helpers/IconHelper.h"

namespace quenvia {

QVariant ProfileListModel::data(const QModelIndex &index, int role) const
{
    const ProfileModel *profile = at(index.row());
    // An invalid index has row -1, which at turns into nullptr; a valid parent is refused because
    // the list is flat.
    if (!profile || index.parent().isValid())
        return {};
    switch (role) {
    case ProfileIdRole:
        return profile->id.toString(QUuid::WithoutBraces);
    case NameRole:
        return profile->name;
    case IsChildRole:
        return profile->isChild;
    case AgeLabelRole:
        // The rating is optional, so it is tested before being dereferenced; a child without one
        // gets an empty label.
        return profile->isChild && profile->parentLockMpaaRating ? ageLabel(*profile->parentLockMpaaRating)
                                                                 : QString();
    case IsCurrentRole:
        return profile->id == m_currentId;
    case CanEditRole:
        return profile->canEdit;
    case HasPinCodeRole:
        return profile->pinCode.has_value();
    case IconRole:
        return QString(profile->isChild ? IconHelper::profileChild : IconHelper::profileUser);
    case IconSelectedRole:
        return QString(profile->isChild ? IconHelper::profileChildSelected : IconHelper::profileUserSelected);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileListModel::roleNames() const
{
    return {{ProfileIdRole, "profileId"},   {NameRole, "name"},           {IsChildRole, "isChild"},
            {AgeLabelRole, "ageLabel"},     {IsCurrentRole, "isCurrent"}, {CanEditRole, "canEdit"},
            {HasPinCodeRole, "hasPinCode"}, {IconRole, "iconName"},       {IconSelectedRole, "iconSelectedName"}};
}

const ProfileModel *ProfileListModel::at(int row) const
{
    // The sign is tested before the cast, since -1 would become a huge size_t. The pointer refers
    // into m_rows, so don't keep it across a replace.
    return row >= 0 && row < count() ? &m_rows[size_t(row)] : nullptr;
}

const ProfileModel *ProfileListModel::find(const QUuid &id) const
{
    for (const ProfileModel &profile : m_rows)
        if (profile.id == id)
            return &profile;
    return nullptr;
}

void ProfileListModel::replace(std::vector<ProfileModel> profiles, const QUuid &currentId, bool currentIsChild)
{
    for (ProfileModel &profile : profiles)
        profile.canEdit = profile.isChild && !currentIsChild;
    // Set before the sync, so a view reading IsCurrentRole while rows change already gets the new
    // id.
    m_currentId = currentId;
    syncRows(m_rows, std::move(profiles), sameId);
}

} // namespace quenvia
