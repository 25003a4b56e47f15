/*
 * Loads one person's titles and publishes them as rows with a status. Appearing starts a load only
 * from idle, a retry merely returns a failed page to idle, and a counter raised with every load
 * lets late answers be recognised and dropped.
 */
#include "viewmodels/details/PersonViewModel.h"

#include "viewmodels/details/AssetDetailMapper.h"
#include "api/PersonApiClient.h"

#include <QDebug>

#include <cmath>

namespace quenvia {

PersonViewModel::PersonViewModel(QUuid id, QObject *parent, qint64 take)
    : QObject(parent), m_id(id), m_take(take), m_assets(new AssetRowModel(this))
{
}

void PersonViewModel::setPersonId(const QString &id)
{
    // Text that is no valid id gives the null id. Starting the load is left to appear().
    const QUuid parsed = QUuid::fromString(id);
    if (parsed == m_id)
        return;
    m_id = parsed;
    Q_EMIT personIdChanged();
}

void PersonViewModel::appear()
{
    if (m_state.isIdle())
        loadPerson(m_id);
}

void PersonViewModel::retry()
{
    if (m_state.status() == ViewModelStatus::Failed)
        setState(ViewModelState<std::vector<AssetModel>>::idle());
}

void PersonViewModel::loadPerson(QUuid id)
{
    if (m_state.isIdle())
        setState(ViewModelState<std::vector<AssetModel>>::loading());
    runLoad(this, ++m_generation, id, m_take);
}

QCoro::Task<void> PersonViewModel::runLoad(QPointer<PersonViewModel> self, quint64 generation, QUuid id, qint64 take)
{
    try {
        const PersonDto person = co_await PersonApiClient(self.data()).getPerson(id, take);
        // The page may have been destroyed during the await, so self is tested before its counter
        // is read.
        if (!self || self->m_generation != generation)
            co_return;
        self->setState(ViewModelState<std::vector<AssetModel>>::loaded(
            AssetDetailMapper::posterModels(person.assets.value_or(std::vector<AssetListItemDto>{}))));
    } catch (...) {
        if (!self || self->m_generation != generation)
            co_return;
        qInfo().noquote() << "Error when load assets";
        self->setState(ViewModelState<std::vector<AssetModel>>::failed(std::current_exception()));
    }
}

int PersonViewModel::columnCount(double availableWidth, double paddingH)
{
    const double fit = (availableWidth - paddingH) / cardWidth;
    // NaN and infinity give one column, and the cap below keeps the int conversion in range. A
    // width of 1920 with insets of 120 fits 8.37 cards, so the result is 7.
    if (!std::isfinite(fit) || fit < 2)
        return 1;
    return int(std::min(std::trunc(fit), 1000.0)) - 1;
}

void PersonViewModel::setState(ViewModelState<std::vector<AssetModel>> state)
{
    m_state = std::move(state);
    if (const auto *assets = m_state.value())
        m_assets->setRows(*assets);
    Q_EMIT stateChanged();
}

} // namespace quenvia
