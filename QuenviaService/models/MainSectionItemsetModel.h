#pragma once
#include "models/AssetModel.h"
#include "models/MainSectionItemModel.h"
#include "models/ModelIdentity.h"
#include "models/PagedResultModel.h"
#include "dto/PagedResultDto.h"
#include "dto/enums/MainSectionItemsetDataSourceType.h"
#include "dto/enums/MainSectionItemsetDisplayType.h"
#include "dto/enums/MainSectionItemsetType.h"
#include "dto/mainsection/MainSectionItemsetDto.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// One row of a catalogue tab, with its cards as one page.
struct MainSectionItemsetModel
{
    // Keyed by the service's id of the item set: converting the same item set again gives an equal row.
    using IdentifiedById = void;

    QUuid id = QUuid::createUuid();
    // Key of the collection behind the row; the "see all" card opens it.
    QString uri;
    QString title;
    std::optional<QString> descriptionText;
    std::optional<std::vector<AssetModel>> assets;
    std::optional<PagedResultModel<MainSectionItemModel>> content;
    MainSectionItemsetDisplayType displayType = MainSectionItemsetDisplayType::verticalPoster;
    MainSectionItemsetDataSourceType dataSourceType = MainSectionItemsetDataSourceType::defaut;
    MainSectionItemsetType itemsType = MainSectionItemsetType::asset;

    // One item set as a row, its page recording skip and take and the number of cards as its total.
    // At most `maxCards` cards (what the request asked for): a longer answer is cut, not kept.
    // None when the item set gives no card: items of a kind other than assets and collections, no
    // content, or no usable item. Pure: no state, no output, no error.
    static std::optional<MainSectionItemsetModel> fromDto(const MainSectionItemsetDto &dto, qint64 skip, qint64 take,
                                                          qint64 maxCards);

    // The rows of one page of item sets, in page order, leaving out item sets that give none and any
    // repeat of an item set's id. skip and take are those of the request that delivered the page: item
    // sets past `take` are left out, as are cards past `maxCards` in each.
    static std::vector<MainSectionItemsetModel> models(const PagedResultDto<MainSectionItemsetDto> &page,
                                                       qint64 skip, qint64 take, qint64 maxCards);
};

} // namespace quenvia
