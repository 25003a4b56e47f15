/*
 * Checks the wire form of bookmarks, favourites, watched items, search results and content
 * complaints. The four answer types share one fixture file, from which each test picks its part
 * with a JSON pointer. Edited payloads go through the decoder map to show which key they fail at,
 * while complaints are built in code and compared with their encoding. The last slot follows
 * favourites through encoding and decoding as a plain list, without the page around them.
 */
#include "DtoTestSupport.h"

#include "dto/PagedResultDto.h"

#include <QTimeZone>
#include "dto/asset/BookmarkDto.h"
#include "dto/asset/ContentComplaintRequest.h"
#include "dto/asset/FavoritesDto.h"
#include "dto/asset/SearchResultDto.h"
#include "dto/asset/WatchedDto.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Favourites and search results are read as pages and the other two as bare arrays, so failure
// paths start with items[0] for the former and [0] for the latter.
const Decoders &decoders()
{
    static const Decoders d{
        {"bookmarks", decoderOf<std::vector<BookmarkDto>>()},
        {"favorites", decoderOf<PagedResultDto<FavoritesDto>>()},
        {"watched", decoderOf<std::vector<WatchedDto>>()},
        {"search", decoderOf<PagedResultDto<SearchResultDto>>()},
    };
    return d;
}

// Written in lower case here, while the expected complaint body below holds the same id in upper
// case.
const QUuid kItem = QUuid::fromString(QStringLiteral("e5f6a7b8-c9d0-4e1f-8a2b-3c4d5e6f7081"));

} // namespace

class TstActivityDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers()
    {
        const auto bookmarks = decodeFixture<std::vector<BookmarkDto>>("activity#/bookmarks");
        QCOMPARE(bookmarks.at(0).position, 1260);
        // The serial id is optional: the first bookmark has one and the second does not.
        QVERIFY(bookmarks.at(0).serialId && !bookmarks.at(1).serialId);
        const auto favorites = decodeFixture<PagedResultDto<FavoritesDto>>("activity#/favorites");
        QCOMPARE(favorites.items.at(1).type, AssetType::serial);
        QVERIFY(!favorites.items.at(1).serialId);
        const auto watched = decodeFixture<std::vector<WatchedDto>>("activity#/watched");
        QCOMPARE(watched.at(0).lastDate, QDateTime(QDate(2024, 3, 1), QTime(20, 40), Qt::UTC));
        const auto search = decodeFixture<PagedResultDto<SearchResultDto>>("activity#/search");
        QCOMPARE(search.items.size(), size_t(3));
        QCOMPARE(search.items.at(1).type, SearchType::person);
        QCOMPARE(search.items.at(2).type, SearchType::epg);
        // A missing image list and an empty one stay distinguishable after decoding: the person
        // has no list, the epg result has one without entries.
        QVERIFY(!search.items.at(1).images && search.items.at(2).images->empty());
        // A page needs no paging values besides the total, and zero items is a valid answer.
        QVERIFY(decodeJson<PagedResultDto<SearchResultDto>>(R"({"totalCount":0,"items":[]})").items.empty());
    }

    void variants_data()
    {
        addVariantColumns();
        const QString ok = QStringLiteral("<decoded>");
        const auto row = &variantRow;
        row("bookmark without position", "bookmarks", "activity#/bookmarks", {"/1/position"}, "[1].position");
        // Positions are whole numbers, so 12.5 is refused and not rounded.
        row("bookmark fractional position", "bookmarks", "activity#/bookmarks", {"/0/position=12.5"}, "[0].position");
        row("bookmark null serial", "bookmarks", "activity#/bookmarks", {"/0/serialId=null"}, ok);
        // The first edit removes createDate and the second adds createdDate. The similar key is no
        // substitute, so the failure names the one that is missing.
        row("favourite with bookmark's date key", "favorites", "activity#/favorites",
            {"/items/0/createDate", R"(/items/0/createdDate="2024-01-05T09:00:00.000Z")"}, "items[0].createDate");
        row("favourite of unknown type", "favorites", "activity#/favorites", {R"(/items/1/type="film")"}, "items[1].type");
        row("watched without date", "watched", "activity#/watched", {"/1/lastDate"}, "[1].lastDate");
        row("watched without serial", "watched", "activity#/watched", {"/0/serialId"}, ok);
        row("search type with capital", "search", "activity#/search", {R"(/items/0/type="Movie")"}, "items[0].type");
        row("search null optionals", "search", "activity#/search",
            {"/items/0/releaseDate=null", "/items/0/kinopoiskRating=null", "/items/0/images=null"}, ok);
        row("search id not a UUID", "search", "activity#/search", {R"(/items/1/id="ivan-petrov")"}, "items[1].id");
        // The image list may be null, but once present its entries are checked in full, and the
        // failure path leads down to the image's own key.
        row("search broken image", "search", "activity#/search", {"/items/0/images/0/width=null"},
            "items[0].images[0].width");
    }
    void variants() { checkVariant(decoders()); }

    void complaintBody()
    {
        // Without a description the key is left out of the body altogether, which the exact byte
        // comparison below confirms.
        const ContentComplaintRequest plain(kItem, ComplaintType::noSound, std::nullopt);
        QCOMPARE(encodeJson(plain),
                 QByteArray(R"({"complaintType":"noSound","itemId":"E5F6A7B8-C9D0-4E1F-8A2B-3C4D5E6F7081"})"));
        const ContentComplaintRequest described(kItem, ComplaintType::videoAndSoundDesync, QStringLiteral("Звук отстаёт"));
        // When present, the description is written first, ahead of the two keys that are there in
        // either case.
        QCOMPARE(keysOf(encodeJson(described)), (QStringList{"description", "complaintType", "itemId"}));
        QVERIFY(roundTrips(plain));
        // Also takes non-ASCII text through the encoder and back.
        QVERIFY(roundTrips(described));
    }

    // The favourites list is kept in the on-disk cache by its own encoding.
    void cachedFavouritesReadBack()
    {
        // Only the items are kept, so the stored bytes are a bare array and have to be read back
        // as a vector, not as a page.
        const auto favorites = decodeFixture<PagedResultDto<FavoritesDto>>("activity#/favorites").items;
        const QByteArray stored = encodeJson(favorites);
        QCOMPARE(keysOf(encodeJson(favorites.at(0))), (QStringList{"id", "type", "createDate"}));
        QCOMPARE(decodeJson<std::vector<FavoritesDto>>(stored), favorites);
        // A date the API sent in another zone or form still reads back as the same instant.
        FavoritesDto local = favorites.at(0);
        // The offset is given in seconds: 3 * 3600 is UTC+3, so 12:00 local time is the instant
        // 09:00 UTC.
        local.createDate = QDateTime(QDate(2024, 1, 5), QTime(12, 0), QTimeZone(3 * 3600));
        // QDateTime equality compares instants, so this holds even if the date comes back in a
        // different zone.
        QCOMPARE(decodeJson<FavoritesDto>(encodeJson(local)).createDate, local.createDate);
        QVERIFY(roundTrips(decodeFixture<std::vector<BookmarkDto>>("activity#/bookmarks")));
        QVERIFY(roundTrips(decodeFixture<std::vector<WatchedDto>>("activity#/watched")));
        QVERIFY(roundTrips(decodeFixture<PagedResultDto<SearchResultDto>>("activity#/search")));
    }
};

// No GUI is started. The generated .moc file has to come after the class it describes.
QTEST_GUILESS_MAIN(TstActivityDto)
#include "tst_activitydto.moc"
