/*
 * Gives a series' detail model its kind and builds the route to its seasons screen, falling back
 * to the bare id while nothing is loaded.
 */
#include "viewmodels/details/SerialDetailViewModel.h"

namespace quenvia {

SerialDetailViewModel::SerialDetailViewModel(QUuid id, QObject *parent)
    : AssetDetailViewModel(Kind::serial, id, parent)
{
}

QuenviaRoute SerialDetailViewModel::seasonsRoute() const
{
    const AssetModel *loaded = model();
    // Before loading, the route carries only m_id, an empty title, no background and an empty
    // season list.
    if (!loaded)
        return QuenviaRoute::seasonsView(m_id, QString(), std::nullopt, {});
    return QuenviaRoute::seasonsView(loaded->id, loaded->title, loaded->background,
                                     loaded->seasons.value_or(std::vector<SeasonModel>{}));
}

} // namespace quenvia
