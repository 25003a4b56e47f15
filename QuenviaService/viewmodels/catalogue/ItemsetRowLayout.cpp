/*
 * Turns one item set into the header flag and ordered cards of its row. The items type picks which
 * part of each item is read, and in asset rows the display type and data source settle one card
 * kind for the whole row. Absent content, or an items type that adds no cards here, gives back the
 * default layout, for which isDrawn() is false.
 */
#include "viewmodels/catalogue/ItemsetRowLayout.h"

namespace quenvia {

namespace {

using DataSource = MainSectionItemsetDataSourceType;
using Display = MainSectionItemsetDisplayType;

CardKind::Kind assetCardKind(const MainSectionItemsetModel &itemset)
{
    // Tested before the data source, so a carousel of bookmarks gives Banner cards, not
    // ContinueWatching.
    if (itemset.displayType == Display::carousel)
        return CardKind::Banner;
    if (itemset.dataSourceType == DataSource::bookmark || itemset.dataSourceType == DataSource::watched)
        return CardKind::ContinueWatching;
    return CardKind::Poster;
}

} // namespace

ItemsetRowLayout ItemsetRowLayout::of(const MainSectionItemsetModel &itemset)
{
    ItemsetRowLayout layout;
    if (!itemset.content)
        return layout;
    const auto &items = itemset.content->items();
    switch (itemset.itemsType) {
    case MainSectionItemsetType::asset: {
        const CardKind::Kind kind = assetCardKind(itemset);
        // Set without looking at the items: a poster row with no usable asset still draws its
        // header, while an empty carousel draws nothing.
        layout.showsHeader = itemset.displayType != Display::carousel;
        for (const auto &item : items) {
            if (item.asset)
                layout.cards.push_back(CatalogueCard::ofAsset(kind, *item.asset));
        }
        // Only a static vertical-poster row leads on to its whole collection, and only when it names one.
        if (itemset.dataSourceType == DataSource::defaut && itemset.displayType == Display::verticalPoster
            && !itemset.uri.isEmpty())
            layout.cards.push_back(CatalogueCard::seeAll(itemset.uri, itemset.title));
        break;
    }
    case MainSectionItemsetType::assetCollection:
        layout.showsHeader = true;
        for (const auto &item : items) {
            if (item.assetCollection)
                layout.cards.push_back(CatalogueCard::ofCollection(*item.assetCollection));
        }
        break;
    case MainSectionItemsetType::tvChannel:
    case MainSectionItemsetType::banner:
    case MainSectionItemsetType::unknown:
        break;
    }
    return layout;
}

} // namespace quenvia
