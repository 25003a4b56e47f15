#pragma once
#include "models/AssetModel.h"
#include "viewmodels/common/AssetRowModel.h"
#include "viewmodels/common/ViewModelState.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <vector>

namespace quenvia {

// The person page's state: the films and series of one person, in the server's order. Every
// load replaces the list; a load that a newer one overtook publishes nothing.
class PersonViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY stateChanged)
    // The person's id as text; the page sets it once from its route.
    Q_PROPERTY(QString personId READ personIdText WRITE setPersonId NOTIFY personIdChanged)
    Q_PROPERTY(quenvia::AssetRowModel *assets READ assets CONSTANT)

public:
    // How many of the person's assets are asked for.
    static constexpr qint64 defaultTake = 100;
    // The width of a poster card, in points.
    static constexpr double cardWidth = 215;

    explicit PersonViewModel(QObject *parent = nullptr) : PersonViewModel(QUuid(), parent) {}
    explicit PersonViewModel(QUuid id, QObject *parent = nullptr, qint64 take = defaultTake);

    const ViewModelState<std::vector<AssetModel>> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    QUuid id() const { return m_id; }
    qint64 take() const { return m_take; }
    QString personIdText() const { return m_id.toString(QUuid::WithoutBraces); }
    void setPersonId(const QString &id);
    AssetRowModel *assets() const { return m_assets; }

    // The page became the visible top page: loads while idle.
    Q_INVOKABLE void appear();
    // The error view's retry: back to idle, so the next appearance loads again.
    Q_INVOKABLE void retry();
    void loadPerson(QUuid id);

    // One column fewer than the cards that fit the width less the side insets, at least one.
    Q_INVOKABLE static int columnCount(double availableWidth, double paddingH);

Q_SIGNALS:
    void stateChanged();
    void personIdChanged();

private:
    static QCoro::Task<void> runLoad(QPointer<PersonViewModel> self, quint64 generation, QUuid id, qint64 take);
    void setState(ViewModelState<std::vector<AssetModel>> state);

    QUuid m_id;
    const qint64 m_take;
    AssetRowModel *m_assets;
    ViewModelState<std::vector<AssetModel>> m_state;
    quint64 m_generation = 0;
};

} // namespace quenvia
