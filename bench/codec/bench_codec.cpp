// Decoding a page of 1,000 list items into wire types, against parsing the same bytes into an
// nlohmann DOM in the same run. Prints the decode/parse ratio of each payload at the end (of the
// medians, when repeated).
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetListItemDto.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

using namespace quenvia;

namespace {

// A codec-level list item: nested images, enumerations, UUIDs, optionals.
struct BenchImage
{
    qint64 width = 0;
    qint64 height = 0;
    QString url;
    std::optional<ImageFormatDto> format;
    bool operator==(const BenchImage &) const = default;
    // Pairs each JSON key with the member that holds its value, as a compile-time tuple. The keys
    // must match those image() writes; its "order" and "type" have no member here.
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("width", &BenchImage::width), wire::field("height", &BenchImage::height),
                          wire::field("url", &BenchImage::url), wire::field("format", &BenchImage::format)};
    }
};

// Holds only part of what listPage() writes: titleOriginal, releaseDate, seasonId,
// bookmarkPosition and backgrounds are in the bytes but have no member, whereas the DOM keeps them
// all.
struct BenchItem
{
    QUuid id;
    // Optional because listPage() writes it for seasons and episodes only.
    std::optional<QUuid> serialId;
    QString uri;
    AssetType type{};
    QString title;
    std::optional<MpaaRating> mpaaRating;
    std::optional<double> kinopoiskRating;
    std::optional<qint64> duration;
    std::optional<std::vector<BenchImage>> posters;
    bool operator==(const BenchItem &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("id", &BenchItem::id),
                          wire::field("serialId", &BenchItem::serialId),
                          wire::field("uri", &BenchItem::uri),
                          wire::field("type", &BenchItem::type),
                          wire::field("title", &BenchItem::title),
                          wire::field("mpaaRating", &BenchItem::mpaaRating),
                          wire::field("kinopoiskRating", &BenchItem::kinopoiskRating),
                          wire::field("duration", &BenchItem::duration),
                          wire::field("posters", &BenchItem::posters)};
    }
};

// Builds a repeatable id in the 8-4-4-4-12 UUID shape, with version digit 4 and variant digit a.
// The unsigned product wraps at 32 bits to fit the first group, and the modulo keeps the others to
// three digits. uuid(1, 1) gives 9e3779b1-0001-4001-a001-000000009e38. The salt keeps the several
// ids of one item apart.
std::string uuid(int n, int salt)
{
    // The text takes 36 characters and a terminating zero.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-4%03x-a%03x-%012x", n * 2654435761u, salt, n % 4096, salt % 4096,
                  n * 40503 + salt);
    return buf;
}

Json image(int n, int w, int h, const char *format)
{
    return Json{{"width", w}, {"height", h}, {"url", "https://img.example.com/a/" + std::to_string(n) + "-" + std::to_string(w) + "." + format},
                {"order", n % 3}, {"type", "poster"}, {"format", format}};
}

// A page as the listing answers it: films, seasons and episodes with images.
QByteArray listPage()
{
    static const char *types[] = {"movie", "serial", "season", "episode"};
    static const char *ratings[] = {"G", "PG", "PG13", "R", "NC17"};
    Json items = Json::array();
    for (int n = 0; n < 1000; ++n) {
        // Values cycle with n so that neighbouring items differ: the rating runs from 5.0 to 9.9
        // and starts over every 50 items. The Cyrillic title is multi-byte UTF-8, which a QString
        // member has to convert to UTF-16.
        Json item{{"id", uuid(n, 1)},
                  {"uri", "asset-" + std::to_string(n)},
                  {"type", types[n % 4]},
                  {"title", "Фильм номер " + std::to_string(n)},
                  {"titleOriginal", "Film number " + std::to_string(n)},
                  {"releaseDate", "2019-05-01T00:00:00.000Z"},
                  {"mpaaRating", ratings[n % 5]},
                  {"kinopoiskRating", 5.0 + (n % 50) / 10.0},
                  {"duration", 5400 + n},
                  {"posters", Json::array({image(n, 300, 450, "jpg"), image(n, 600, 900, "webp"), image(n, 1200, 1800, "avif")})},
                  {"backgrounds", Json::array({image(n, 1920, 1080, "jpg"), image(n, 1280, 720, "png")})}};
        // Indices 2 and 3 of types are season and episode, so half of the items carry these extra
        // keys.
        if (n % 4 >= 2) {
            item["serialId"] = uuid(n, 2);
            item["seasonId"] = uuid(n, 3);
            item["bookmarkPosition"] = n * 7;
        }
        items.push_back(std::move(item));
    }
    const std::string text = Json{{"totalCount", 5000}, {"skip", 0}, {"take", 1000}, {"items", items}}.dump();
    // Copies the bytes, since text ends with this function.
    return QByteArray(text.data(), qsizetype(text.size()));
}

void parseDom(benchmark::State &state, const QByteArray &bytes)
{
    // The DOM is built and destroyed inside the timed loop, as the page is in decode(), so both
    // sides of the ratio include freeing their result.
    for (auto _ : state) {
        Json dom = Json::parse(bytes.cbegin(), bytes.cend());
        // Keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(dom);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

template <class T>
void decode(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        T page = decodeJson<T>(bytes);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Collects every repetition's time per benchmark, so that main prints decode/parse of the medians
// (with --benchmark_repetitions as without).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }

    // Returns 0 for a benchmark that did not run. An even count averages the middle two: 2, 4, 6,
    // 9 gives 5.
    double median(const std::string &name) const
    {
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        // Sorts a copy, leaving the recorded order alone.
        std::vector<double> v = found->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char **argv)
{
    const QByteArray page = listPage();
    benchmark::RegisterBenchmark("parse_dom/list_items", parseDom, page);
    benchmark::RegisterBenchmark("decode/bench_items", decode<PagedResultDto<BenchItem>>, page);
    benchmark::RegisterBenchmark("decode/asset_list_items", decode<PagedResultDto<AssetListItemDto>>, page);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double parse = reporter.median("parse_dom/list_items");
    // A --benchmark_filter that leaves out the parse benchmark yields 0 here, so this check also
    // prevents a division by zero.
    if (parse > 0) {
        std::printf("page of 1000 items, %lld bytes; medians of %zu repetitions\n", static_cast<long long>(page.size()),
                    reporter.times["parse_dom/list_items"].size());
        // A ratio of 2.00 means decoding takes twice as long as parsing; a decode benchmark that
        // was filtered out shows 0.00.
        std::printf("ratio decode/parse, codec-level items:   %.2f\n", reporter.median("decode/bench_items") / parse);
        std::printf("ratio decode/parse, AssetListItemDto page: %.2f\n",
                    reporter.median("decode/asset_list_items") / parse);
    }
    benchmark::Shutdown();
    return 0;
}
