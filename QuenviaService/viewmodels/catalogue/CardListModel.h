#pragma once
#include "viewmodels/catalogue/CatalogueCard.h"
#include "viewmodels/common/RowListModel.h"

#include <vector>

namespace quenvia {

// The cards of one row or grid, in order. Pages are appended; a reload that brings the same cards
// again updates them in place, so the delegates (and the focus on one of them) stay.
//
// The roles carry the names of the card components' properties: every card has "kind" (CardKind)
// and "cardKey" (the asset, collection or person id; empty for a "see all" tile) and "route" (what
// selecting it opens, CatalogueCard::route); then
//   assets:             "assetId", "title", "subTitle", "posterUrl", "kinopoiskRating", "assetType"
//                       (the case name), "duration", "bookmarkPosition" (NaN when absent), "progress";
//   collections, tiles: "uri", "title";
//   persons:            "personId", "fullName", "photoUrl".
// Roles a card kind does not have read as an empty text (NaN for numbers). Texts are the API's.
class CardListModel : public quenvia::RowListModel
{
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        AssetIdRole,
        TitleRole,
        SubTitleRole,
        PosterUrlRole,
        KinopoiskRatingRole,
        AssetTypeRole,
        DurationRole,
        BookmarkPositionRole,
        ProgressRole,
        UriRole,
        PersonIdRole,
        FullNameRole,
        PhotoUrlRole,
        RouteRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    int count() const override { return static_cast<int>(m_cards.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<CatalogueCard> &cards() const { return m_cards; }
    // The key of the last card; the null id when there is none or it is a "see all" tile.
    QUuid lastKey() const { return m_cards.empty() ? QUuid() : m_cards.back().key(); }

    void append(std::vector<CatalogueCard> cards);
    // The leading cards that are the same cards as before are updated in place; the rest follow
    // the new list (RowListModel::syncRows).
    void replace(std::vector<CatalogueCard> cards);
    void clear();

    // Every role of one card by name, for tests and key handlers; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

    // The continue-watching bar: position over duration, kept within 0 to 1; -1 (no bar) unless
    // both are present and the duration is above zero.
    static double progressOf(std::optional<qint64> position, std::optional<qint64> duration);

private:
    static QVariant roleOf(const CatalogueCard &card, int role);

    std::vector<CatalogueCard> m_cards;
};

} // namespace quenvia
