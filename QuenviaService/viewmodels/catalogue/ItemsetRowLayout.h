#pragma once
#include "viewmodels/catalogue/CatalogueCard.h"
#include "models/MainSectionItemsetModel.h"

#include <vector>

namespace quenvia {

// What the row of one item set draws, decided by its items type, display type and data source alone:
// the title header or not, and the cards in order with the "Смотреть все" tile last. Items whose asset
// (asset rows) or collection (collection rows) is missing leave no gap; a row without a collection
// address has no tile (it would open nothing).
struct ItemsetRowLayout
{
    bool showsHeader = false;
    std::vector<CatalogueCard> cards;

    // False when the row takes no space at all (neither header nor strip).
    bool isDrawn() const { return showsHeader || !cards.empty(); }

    static ItemsetRowLayout of(const MainSectionItemsetModel &itemset);
};

} // namespace quenvia
