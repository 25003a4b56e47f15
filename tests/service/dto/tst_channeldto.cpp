/*
 * Checks the decoding and encoding of channel lists, genres, stream answers and programme guide
 * entries. Whole fixtures are decoded first to pin the values of their members, then edited copies
 * go through the decoder map to show which changes are tolerated and which fail, and where. The
 * last slot fixes the order of the written keys and confirms that decoded values survive encoding
 * and decoding again.
 */
#include "DtoTestSupport.h"

#include "dto/ApiListResponse.h"
#include "dto/channel/ChannelDto.h"
#include "dto/channel/ChannelGenreDto.h"
#include "dto/channel/ChannelStreamDto.h"
#include "dto/channel/EpgDto.h"

using namespace quenvia;
using namespace quenvia::test;

namespace {

// Decoders by the name given in the variant rows. The lists are decoded in their answer wrapper,
// so failure paths for channels and genres begin with items, while the guide is a bare array and
// its paths begin with an index.
const Decoders &decoders()
{
    static const Decoders d{
        {"channels", decoderOf<ApiListResponse<ChannelDto>>()},
        {"genres", decoderOf<ApiListResponse<ChannelGenreDto>>()},
        {"stream", decoderOf<ChannelStreamDto>()},
        {"epg", decoderOf<std::vector<EpgDto>>()},
    };
    return d;
}

} // namespace

class TstChannelDto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realisticAnswers()
    {
        const auto channels = decodeFixture<ApiListResponse<ChannelDto>>("channels");
        QCOMPARE(channels.totalCount, 2);
        // Paging values are optional and this answer has none; the genre list below does carry a
        // take of 50.
        QVERIFY(!channels.skip && !channels.take);
        const ChannelDto &first = channels.items.at(0);
        QCOMPARE(first.genreID, QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-4968-8776-655443322110")));
        QCOMPARE(first.streamURL, QStringLiteral("https://live.example.com/ch/1"));
        QCOMPARE(first.timeshiftDuration, 7200);
        // The second channel lacks the optional members, which must read as empty optionals rather
        // than as empty texts or lists.
        QVERIFY(!channels.items.at(1).genre && !channels.items.at(1).streamURL && !channels.items.at(1).images16x9);

        const auto genres = decodeFixture<ApiListResponse<ChannelGenreDto>>("channel_genres");
        QCOMPARE(genres.items.at(0).images->at(0).format, QStringLiteral("svg"));
        QCOMPARE(*genres.take, 50);

        const auto stream = decodeFixture<ChannelStreamDto>("channel_stream");
        QCOMPARE(stream.error->code, 402);
        QCOMPARE(stream.subscriptions->at(0).userSubscription->status, SubscriptionStatus::active);
        // No member of a stream answer is required, so an empty object equals a default-built
        // value.
        QCOMPARE(decodeJson<ChannelStreamDto>("{}"), ChannelStreamDto{});

        const auto epg = decodeFixture<std::vector<EpgDto>>("epg_on_air");
        QCOMPARE(epg.size(), size_t(2));
        QCOMPARE(epg[0].programID, 90210);
        QCOMPARE(*epg[0].mpaaRating, 12);
        QCOMPARE(epg[0].endDate, QDateTime(QDate(2024, 3, 1), QTime(19, 0), Qt::UTC));
        QVERIFY(!epg[1].description && !epg[1].mpaaRating);
    }

    void variants_data()
    {
        addVariantColumns();
        const QString ok = QStringLiteral("<decoded>");
        const auto row = &variantRow;
        row("channel without tuner position", "channels", "channels", {"/items/1/tunerPosition"}, "items[1].tunerPosition");
        // The JSON key is genreId although the C++ member is genreID. With the key renamed to the
        // member's spelling, the required id counts as missing.
        row("channel genre id under member name", "channels", "channels",
            {"/items/0/genreId", R"(/items/0/genreID="0f1e2d3c-4b5a-4968-8776-655443322110")"}, "items[0].genreId");
        // The same renaming passes here because the stream address is optional: the unknown
        // streamURL key is ignored and the address stays empty.
        row("channel stream address under member name", "channels", "channels",
            {"/items/0/streamUrl", "/items/0/streamURL=\"https://live.example.com/ch/1\""}, ok);
        row("channel list without count", "channels", "channels", {"/totalCount"}, "totalCount");
        // A whole number is required; 0.5 is rejected and not cut down to 0.
        row("channel fractional timeshift", "channels", "channels", {"/items/0/timeshiftDuration=0.5"},
            "items[0].timeshiftDuration");
        row("genre with image lacking type", "genres", "channel_genres", {"/items/0/images/0/type"}, "items[0].images[0].type");
        // The error may be absent, but once the object is there it must have its code.
        row("stream empty error", "stream", "channel_stream", {"/error={}"}, "error.code");
        row("stream broken subscription", "stream", "channel_stream", {"/subscriptions/0/subscriptionPlans"},
            "subscriptions[0].subscriptionPlans");
        row("epg rating as text", "epg", "epg_on_air", {R"(/0/mpaaRating="PG")"}, "[0].mpaaRating");
        row("epg null rating", "epg", "epg_on_air", {"/0/mpaaRating=null"}, ok);
        row("epg without channel id", "epg", "epg_on_air", {"/1/channelId"}, "[1].channelId");
        // Both ids are renamed, so both are missing under their real keys, yet a single path is
        // reported: channelId, which comes before programId in the key order.
        row("epg keys with capital D", "epg", "epg_on_air",
            {"/0/channelId", R"(/0/channelID="9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d")", "/0/programId", "/0/programID=1"},
            "[0].channelId");
        // Dates are accepted as text; a number of seconds is refused, not converted.
        row("epg date in another form", "epg", "epg_on_air", {"/0/startDate=1709316000"}, "[0].startDate");
    }
    void variants() { checkVariant(decoders()); }

    void keyOrdersAndRoundTrips()
    {
        const auto channels = decodeFixture<ApiListResponse<ChannelDto>>("channels");
        // The first channel has every optional member and the second has none, so together they
        // pin the full order and the one with gaps: nine keys against five, with nothing written
        // as null.
        QCOMPARE(keysOf(encodeJson(channels.items.at(0))),
                 (QStringList{"id", "genreId", "genre", "title", "images16x9", "images3x1", "streamUrl",
                              "tunerPosition", "timeshiftDuration"}));
        QCOMPARE(keysOf(encodeJson(channels.items.at(1))),
                 (QStringList{"id", "genreId", "title", "tunerPosition", "timeshiftDuration"}));
        QCOMPARE(keysOf(encodeJson(decodeFixture<std::vector<EpgDto>>("epg_on_air").at(0))),
                 (QStringList{"startDate", "endDate", "channelId", "programId", "title", "description", "images16x9",
                              "mpaaRating"}));
        // Round trips run on whole answers, so the list wrapper, nested images and empty optionals
        // are covered along with the items.
        QVERIFY(roundTrips(channels));
        QVERIFY(roundTrips(decodeFixture<ApiListResponse<ChannelGenreDto>>("channel_genres")));
        QVERIFY(roundTrips(decodeFixture<ChannelStreamDto>("channel_stream")));
        QVERIFY(roundTrips(decodeFixture<std::vector<EpgDto>>("epg_on_air")));
    }
};

QTEST_GUILESS_MAIN(TstChannelDto)
#include "tst_channeldto.moc"
