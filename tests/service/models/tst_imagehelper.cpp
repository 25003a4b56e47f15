/*
 * Checks how one picture is picked from a list of entries by format and wanted size, along with
 * the fixed poster sizes and a simpler search for the first jpg address. In the main table the
 * first entry serves as both the fallback and the score to beat: an entry of the asked format
 * replaces it only by being closer to the wanted size than that score. The result is empty when
 * the list is missing or empty, or when the fallback itself has no usable address. The test for
 * point sizes covers the step before this, where fractional sizes become whole numbers or are
 * ignored.
 */
#include <QTest>

#include "dto/asset/ImageDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "helpers/ImageHelper.h"
#include "helpers/PosterSizeType.h"

#include <cmath>
#include <limits>

using namespace quenvia;

using Images = std::optional<std::vector<ImageInfoDto>>;

// These types appear as test columns, which Qt stores by metatype, so they are declared ahead of
// the test class.
Q_DECLARE_METATYPE(Images)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(PosterSizeType)

namespace {

// Fills one entry without checking anything, so rows can carry broken addresses, impossible sizes
// or no format at all.
ImageInfoDto image(const char *url, qint64 width, qint64 height, std::optional<ImageFormatDto> format)
{
    ImageInfoDto dto;
    dto.url = QString::fromLatin1(url);
    dto.width = width;
    dto.height = height;
    dto.format = format;
    return dto;
}

constexpr auto jpg = ImageFormatDto::jpg;
constexpr auto webp = ImageFormatDto::webp;
constexpr auto png = ImageFormatDto::png;

} // namespace

class TstImageHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bestImage_data()
    {
        QTest::addColumn<Images>("images");
        QTest::addColumn<std::optional<qint64>>("width");
        QTest::addColumn<std::optional<qint64>>("height");
        // Empty: no image.
        QTest::addColumn<QString>("expected");

        // The sizes are held as optionals because a row's values must have exactly the column's
        // type; a bare 215 would be an int.
        const std::optional<qint64> w215 = 215, h325 = 325, none;

        QTest::newRow("missing list") << Images() << w215 << h325 << QString();
        // The vector is spelled out so that the optional holds an empty list; Images() in the row
        // above holds no list at all.
        QTest::newRow("empty list") << Images(std::vector<ImageInfoDto>{}) << w215 << h325 << QString();
        // The first entry is scored by its own width and height, not by its distance from the
        // wanted size. The jpg misses by 185 and 275, which is worse than 100 and 100, so it does
        // not replace the first entry despite having the right format.
        QTest::newRow("far candidate does not beat the first entry's plain size")
            << Images({image("https://i/a.webp", 100, 100, webp), image("https://i/b.jpg", 400, 600, jpg)})
            << w215 << h325 << "https://i/a.webp";
        // A candidate must be strictly closer to replace the current choice, so a tie keeps the
        // earlier one.
        QTest::newRow("first of equal candidates wins")
            << Images({image("https://i/a.jpg", 215, 325, jpg), image("https://i/b.jpg", 215, 325, jpg)})
            << w215 << h325 << "https://i/a.jpg";
        // The png sets a score that is easy to beat, b.jpg misses by 85 and 125, and c.jpg by only
        // 15 and 25.
        QTest::newRow("nearest candidate wins")
            << Images({image("https://i/a.png", 2000, 3000, png), image("https://i/b.jpg", 300, 450, jpg),
                       image("https://i/c.jpg", 200, 300, jpg)})
            << w215 << h325 << "https://i/c.jpg";
        // Format comes before size: the webp fits exactly but is not considered.
        QTest::newRow("no entry of the asked format gives the first")
            << Images({image("https://i/a.png", 215, 325, png), image("https://i/b.webp", 215, 325, webp)})
            << w215 << h325 << "https://i/a.png";
        // An entry with an unknown format is not assumed to be a jpg, even when its size is a
        // perfect match.
        QTest::newRow("entries without a format are never candidates")
            << Images({image("https://i/a.png", 2000, 3000, png), image("https://i/b", 215, 325, std::nullopt),
                       image("https://i/c.jpg", 300, 450, jpg)})
            << w215 << h325 << "https://i/c.jpg";
        // With no size asked, candidates are at distance 0. The first jpg beats the 10 x 10 score
        // of the first entry, and the second jpg only ties with it.
        QTest::newRow("no size asked: the first candidate")
            << Images({image("https://i/a.png", 10, 10, png), image("https://i/b.jpg", 999, 999, jpg),
                       image("https://i/c.jpg", 1, 1, jpg)})
            << none << none << "https://i/b.jpg";
        // Here the first entry already scores 0, so a candidate at distance 0 cannot be closer and
        // the png stays.
        QTest::newRow("no size asked, first entry 0 x 0: the first entry")
            << Images({image("https://i/a.png", 0, 0, png), image("https://i/b.jpg", 1, 1, jpg)}) << none << none
            << "https://i/a.png";
        // A side that is not asked adds nothing to the distance: c.jpg is 9000 high and still wins
        // on its exact width.
        QTest::newRow("only the asked width counts")
            << Images({image("https://i/a.png", 5000, 5000, png), image("https://i/b.jpg", 300, 10, jpg),
                       image("https://i/c.jpg", 215, 9000, jpg)})
            << w215 << none << "https://i/c.jpg";
        QTest::newRow("a closer candidate with a broken address is passed over")
            << Images({image("https://i/a.png", 2000, 3000, png), image("https://i/b.jpg", 300, 450, jpg),
                       image("not an address", 215, 325, jpg)})
            << w215 << h325 << "https://i/b.jpg";
        // The jpg is too far off to replace the first entry, and the first entry's ftp address is
        // not accepted, so there is no image; the jpg is not brought back as a second choice.
        QTest::newRow("a first entry with a broken address is no fallback")
            << Images({image("ftp://i/a.png", 100, 100, png), image("https://i/b.jpg", 400, 600, jpg)}) << w215
            << h325 << QString();
        // The unusable first entry still sets the score to beat, 300 x 300, and b.jpg beats it
        // with misses of 85 and 125.
        QTest::newRow("a first entry with a broken address keeps its score")
            << Images({image("", 300, 300, png), image("https://i/b.jpg", 300, 450, jpg)}) << w215 << h325
            << "https://i/b.jpg";
        // 325 minus the smallest qint64 lies outside the qint64 range. A wrapped result could turn
        // negative and beat even the exact match c.jpg.
        QTest::newRow("hostile sizes do not overflow")
            << Images({image("https://i/a.png", 2000, 3000, png),
                       image("https://i/b.jpg", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                             jpg),
                       image("https://i/c.jpg", 215, 325, jpg)})
            << w215 << h325 << "https://i/c.jpg";
    }
    void bestImage()
    {
        QFETCH(Images, images);
        QFETCH(std::optional<qint64>, width);
        QFETCH(std::optional<qint64>, height);
        QFETCH(QString, expected);
        const auto chosen = ImageHelper::bestImage(images, width, height, ImageFormatDto::jpg);
        if (expected.isEmpty()) {
            // An empty expectation means no image; the early return keeps the checks below from
            // reading an empty optional.
            QVERIFY(!chosen);
            return;
        }
        QVERIFY(chosen);
        QCOMPARE(chosen->url, QUrl(expected));
    }

    void chosenSizeComesFromTheEntry()
    {
        const auto chosen = ImageHelper::bestImage(Images({image("https://i/b.jpg", 300, 450, jpg)}), 215, 325, jpg);
        QVERIFY(chosen);
        // The size reported is the entry's own, 300 x 450, and not the 215 x 325 that was asked
        // for.
        QCOMPARE(chosen->width, 300.0);
        QCOMPARE(chosen->height, 450.0);
    }

    void pointSizes_data()
    {
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<QString>("expected");
        // a: 100 wide, b: 215 wide; both 325 high. The height is asked as 325.
        QTest::newRow("cut toward zero") << std::optional<double>(215.9) << "https://i/b.jpg";
        // With the width ignored, only the height counts; both entries are 325 high, so the tie
        // goes to a.jpg.
        QTest::newRow("NaN counts as not asked") << std::optional<double>(std::nan("")) << "https://i/a.jpg";
        QTest::newRow("infinity counts as not asked")
            << std::optional<double>(std::numeric_limits<double>::infinity()) << "https://i/a.jpg";
        // 1e300 has no qint64 value, so it is dropped instead of being converted.
        QTest::newRow("beyond the integer range counts as not asked") << std::optional<double>(1e300)
                                                                      << "https://i/a.jpg";
    }
    void pointSizes()
    {
        QFETCH(std::optional<double>, width);
        QFETCH(QString, expected);
        // The worse match for width comes first on purpose: a.jpg wins only if the width was
        // ignored, b.jpg only if it was used.
        const Images images({image("https://i/a.jpg", 100, 325, jpg), image("https://i/b.jpg", 215, 325, jpg)});
        const auto chosen = ImageHelper::bestImageForPoints(images, width, 325.0, jpg);
        QVERIFY(chosen);
        QCOMPARE(chosen->url, QUrl(expected));
    }

    void posterSizes_data()
    {
        QTest::addColumn<PosterSizeType>("type");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // These are the same numbers the bestImage rows ask for.
        QTest::newRow("boxCover") << PosterSizeType::boxCover << 215.0 << 325.0;
        QTest::newRow("banner") << PosterSizeType::banner << 752.0 << 421.0;
        QTest::newRow("channelLogo") << PosterSizeType::channelLogo << 324.0 << 112.0;
        // This type and the next share one size but are checked separately, so changing only one
        // of them shows up here.
        QTest::newRow("continueWatch") << PosterSizeType::continueWatch << 455.0 << 255.0;
        QTest::newRow("horizontalCell") << PosterSizeType::horizontalCell << 455.0 << 255.0;
        QTest::newRow("channelBanner") << PosterSizeType::channelBanner << 407.0 << 230.0;
        QTest::newRow("channelLogoXS") << PosterSizeType::channelLogoXS << 40.0 << 24.0;
    }
    void posterSizes()
    {
        QFETCH(PosterSizeType, type);
        QFETCH(double, width);
        QFETCH(double, height);
        QCOMPARE(posterSize(type).width, width);
        QCOMPARE(posterSize(type).height, height);
    }

    void firstJpgURL()
    {
        // Builds the simpler entry type, whose format is free text instead of an enum.
        auto simple = [](const char *url, const char *format) {
            ImageDto dto;
            dto.url = QString::fromLatin1(url);
            dto.format = QString::fromLatin1(format);
            return dto;
        };
        // The format must be exactly "jpg": "JPG" is skipped, and the first of the two matches
        // wins. The address is returned as it stands, so a plain "b" is accepted here.
        QCOMPARE(ImageHelper::firstJpgURL(std::vector<ImageDto>{simple("a", "JPG"), simple("b", "jpg"),
                                                                 simple("c", "jpg")}),
                 std::optional<QString>(QStringLiteral("b")));
        // "jpeg" is not treated as another spelling of "jpg".
        QCOMPARE(ImageHelper::firstJpgURL(std::vector<ImageDto>{simple("a", "jpeg")}), std::nullopt);
        QCOMPARE(ImageHelper::firstJpgURL(std::vector<ImageDto>{}), std::nullopt);
        // A missing list behaves like an empty one.
        QCOMPARE(ImageHelper::firstJpgURL(std::nullopt), std::nullopt);
    }
};

// Nothing here needs a display, so a core application is enough.
QTEST_GUILESS_MAIN(TstImageHelper)
#include "tst_imagehelper.moc"
