#pragma once
#include "viewmodels/catalogue/CatalogueCard.h"

#include <QVariantMap>

namespace quenvia::CardData {

// The values a card component reads, by name. Every card has "kind"; then
//   assets:      "id", "uri", "title", "subTitle", "posterUrl", "rating" (absent without one), "assetType"
//                (the AssetType case as a number), "bookmarkPosition" and "duration" (absent without one)
//                and "progress" (the bookmark's share of the duration, 0 to 1; -1 when there is no bar);
//   collections: "id", "uri", "title";
//   "see all":   "uri", "title";
//   persons:     "id", "uri", "name", "photoUrl".
// Picture addresses are empty when there is none. Texts are the API's, for plain-text display.
QVariantMap of(const CatalogueCard &card);

// The continue-watching bar: position over duration, kept within 0 to 1; -1 (no bar) unless both are
// present and the duration is above zero.
double progressOf(std::optional<qint64> position, std::optional<qint64> duration);

} // namespace quenvia::CardData
