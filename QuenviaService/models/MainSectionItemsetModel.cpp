/*
 * Turns the service's item sets into catalogue rows. Each item set passes through one chain:
 * models() picks the item sets to convert, fromDto() builds a row, and cardsOf() fills it using
 * the card builder for its item kind. An empty optional means "leave this out" at both the card
 * and the row level, so unusable data shortens the result instead of raising an error. The
 * functions share no state.
 */
#include "models/MainSectionItemsetModel.h"

#include "helpers/ImageHelper.h"

#include <algorithm>

namespace quenvia {

namespace {

// One picture size for the whole row: a carousel shows banners, the continue-watching kinds wide stills,
// everything else box covers.
PosterSizeType cardSizeOf(const MainSectionItemsetDto &dto)
{
    // Tested first, so a carousel of bookmarks gets banners, not wide stills.
    if (dto.displayType == MainSectionItemsetDisplayType::carousel)
        return PosterSizeType::banner;
    if (dto.datasourceType == MainSectionItemsetDataSourceType::bookmark
        || dto.datasourceType == MainSectionItemsetDataSourceType::watched)
        return PosterSizeType::continueWatch;
    return PosterSizeType::boxCover;
}

// None when the item carries no asset, even though its row is declared as one of assets.
std::optional<MainSectionItemModel> assetCard(const MainSectionItemDto &item, PosterSizeType size)
{
    if (!item.asset)
        return std::nullopt;
    const AssetListItemDto &dto = *item.asset;
    // Episodes are listed under their alias ("Episode 3") when the service gives one.
    const QString title = dto.type == AssetType::episode ? dto.titleAlias.value_or(dto.title) : dto.title;
    // Box covers are picked from the posters; banners and wide stills both come from the
    // backgrounds.
    const auto &pictures = size == PosterSizeType::boxCover ? dto.posters : dto.backgrounds;

    MainSectionItemModel card;
    card.type = MainSectionItemsetType::asset;
    // The first false is isAvailableForPlay and the second isFavorites: a card claims neither,
    // whatever the service knows. The chosen picture goes into poster for each size, and
    // background stays empty.
    card.asset = AssetModel(dto.id, dto.uri, title, std::nullopt,
                            ImageHelper::bestImage(pictures, size, ImageFormatDto::jpg), std::nullopt,
                            dto.kinopoiskRating, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, false, dto.type, std::nullopt, std::nullopt, false, dto.duration,
                            dto.bookmarkPosition, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    return card;
}

std::optional<MainSectionItemModel> collectionCard(const MainSectionItemDto &item)
{
    if (!item.assetCollection)
        return std::nullopt;
    const AssetCollectionDto &dto = *item.assetCollection;
    MainSectionItemModel card;
    card.type = MainSectionItemsetType::assetCollection;
    // Pictures and content stay empty whatever the wire collection carries.
    card.assetCollection = AssetCollectionModel{.id = dto.id,
                                                .uri = dto.uri,
                                                .title = dto.title,
                                                .poster = std::nullopt,
                                                .background = std::nullopt,
                                                .descriptionText = dto.descriptionText,
                                                .content = std::nullopt};
    return card;
}

// Cards keep the order of the items. Skipped items don't use up the limit: with maxCards 2 and
// items asset, empty, asset, asset, the first and third become cards and the fourth is never
// looked at.
std::vector<MainSectionItemModel> cardsOf(const MainSectionItemsetDto &dto, qint64 maxCards)
{
    std::vector<MainSectionItemModel> cards;
    if (!dto.content)
        return cards;
    const auto &items = dto.content->items;
    // Checked before each item, so a maxCards of zero or less gives no cards.
    const auto full = [&] { return qint64(cards.size()) >= maxCards; };
    switch (dto.itemsType) {
    case MainSectionItemsetType::asset: {
        const PosterSizeType size = cardSizeOf(dto);
        for (auto item = items.begin(); item != items.end() && !full(); ++item) {
            if (auto card = assetCard(*item, size))
                cards.push_back(std::move(*card));
        }
        break;
    }
    case MainSectionItemsetType::assetCollection:
        for (auto item = items.begin(); item != items.end() && !full(); ++item) {
            if (auto card = collectionCard(*item))
                cards.push_back(std::move(*card));
        }
        break;
    // These kinds yield no cards, which makes fromDto() drop the whole row.
    case MainSectionItemsetType::tvChannel:
    case MainSectionItemsetType::banner:
    case MainSectionItemsetType::unknown:
        break;
    }
    return cards;
}

} // namespace

std::optional<MainSectionItemsetModel> MainSectionItemsetModel::fromDto(const MainSectionItemsetDto &dto, qint64 skip,
                                                                        qint64 take, qint64 maxCards)
{
    std::vector<MainSectionItemModel> cards = cardsOf(dto, maxCards);
    if (cards.empty())
        return std::nullopt;
    // Read before the cards are moved into the page below, since the moved-from vector no longer
    // has a dependable size.
    const auto count = qint64(cards.size());

    MainSectionItemsetModel row;
    row.id = dto.id;
    // The row opens its collection by contentUri; the item set's own uri is a different key.
    row.uri = dto.contentUri.value_or(QString());
    row.title = dto.title.value_or(QString());
    // The total is the number of cards kept, not a total from the service: 20 items cut to 12
    // cards record 12.
    row.content = PagedResultModel<MainSectionItemModel>(std::move(cards), count, skip, take);
    row.displayType = dto.displayType;
    row.dataSourceType = dto.datasourceType;
    row.itemsType = dto.itemsType;
    return row;
}

std::vector<MainSectionItemsetModel> MainSectionItemsetModel::models(const PagedResultDto<MainSectionItemsetDto> &page,
                                                                     qint64 skip, qint64 take, qint64 maxCards)
{
    std::vector<MainSectionItemsetModel> rows;
    // A negative take must become 0 before the cast; as size_t it would turn into a huge limit.
    const size_t wanted = take > 0 ? size_t(take) : 0;
    // take counts item sets looked at, not rows produced: with take 3 and ids A, A, B, C, the
    // result is A and B, and C is not reached.
    for (size_t i = 0; i < page.items.size() && i < wanted; ++i) {
        const MainSectionItemsetDto &dto = page.items[i];
        // Compares against kept rows only, so an item set that gave no card doesn't block a later
        // one with the same id.
        const bool repeated = std::any_of(rows.begin(), rows.end(), [&](const auto &row) { return row.id == dto.id; });
        if (repeated)
            continue;
        if (auto row = fromDto(dto, skip, take, maxCards))
            rows.push_back(std::move(*row));
    }
    return rows;
}

} // namespace quenvia
