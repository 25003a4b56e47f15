#include "dto/WireCodec.h"

#include "platform/media/MediaAddress.h"

#include <limits>

namespace quenvia {

namespace {

std::string joinPath(std::string_view segment, const std::string &rest)
{
    std::string out(segment);
    if (!rest.empty()) {
        if (rest.front() != '[')
            out += '.';
        out += rest;
    }
    return out;
}

std::string describe(const std::string &path, const std::string &reason)
{
    return path.empty() ? "Cannot decode the answer: " + reason
                        : "Cannot decode " + path + ": " + reason;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Deeper documents are refused while parsing, so that a hostile answer cannot make the DOM grow
// one level per byte.
constexpr int kMaxDepth = 256;
// Elements of one array past this many are read but not kept: no list the app shows comes near it,
// and an answer of 100,000 assets in a row (well under the byte bound) cannot fill memory with them.
constexpr std::size_t kMaxArrayElements = 10000;

// The library's DOM builder with a nesting limit and an array length limit in front of it.
class DepthLimitedDom
{
public:
    explicit DepthLimitedDom(Json &root) : m_dom(root, /*allow_exceptions=*/false) {}

    bool tooDeep() const { return m_tooDeep; }

    bool null() { return dropped() || m_dom.null(); }
    bool boolean(bool v) { return dropped() || m_dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dropped() || m_dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dropped() || m_dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t &text)
    {
        return dropped() || m_dom.number_float(v, text);
    }
    bool string(Json::string_t &v) { return dropped() || m_dom.string(v); }
    bool binary(Json::binary_t &v) { return dropped() || m_dom.binary(v); }
    bool start_object(std::size_t n) { return enter() && (startDropped() || (open(false) && m_dom.start_object(n))); }
    bool key(Json::string_t &v) { return m_skipNesting > 0 || m_dom.key(v); }
    bool end_object() { return leave() || m_dom.end_object(); }
    bool start_array(std::size_t n) { return enter() && (startDropped() || (open(true) && m_dom.start_array(n))); }
    bool end_array() { return leave() || m_dom.end_array(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

private:
    bool enter()
    {
        if (++m_depth <= kMaxDepth)
            return true;
        m_tooDeep = true;
        return false;
    }

    // Whether the value starting now is left out: it lies inside one left out, or it is an element
    // of an array that holds enough.
    bool dropped()
    {
        if (m_skipNesting > 0)
            return true;
        return !m_containers.empty() && m_containers.back().isArray && ++m_containers.back().count > kMaxArrayElements;
    }
    bool startDropped()
    {
        if (!dropped())
            return false;
        ++m_skipNesting;
        return true;
    }
    bool open(bool isArray)
    {
        m_containers.push_back({isArray, 0});
        return true;
    }
    // True when the container that ends was left out (nothing more to do).
    bool leave()
    {
        --m_depth;
        if (m_skipNesting > 0) {
            --m_skipNesting;
            return true;
        }
        m_containers.pop_back();
        return false;
    }

    struct Container
    {
        bool isArray = false;
        std::size_t count = 0;
    };

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    std::vector<Container> m_containers;
    int m_depth = 0;
    int m_skipNesting = 0;
    bool m_tooDeep = false;
};

} // namespace

DecodingError::DecodingError(std::string path, std::string reason)
    : std::runtime_error(describe(path, reason)), m_path(std::move(path)), m_reason(std::move(reason))
{
}

DecodingError DecodingError::within(std::string_view segment) const
{
    return DecodingError(joinPath(segment, m_path), m_reason);
}

OrderedJson writeIsoDate(const QDateTime &date)
{
    const QString text = date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
    return OrderedJson(text.toStdString());
}

std::optional<QDateTime> readIsoDate(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string &text = value.get_ref<const std::string &>();
    // yyyy-MM-ddTHH:mm:ss.zzzZ, nothing else
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size())
        return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = text[i];
        if (shape[i] == 'd' ? (c < '0' || c > '9') : c != shape[i])
            return std::nullopt;
    }
    const auto number = [&text](size_t at, size_t digits) {
        int n = 0;
        for (size_t i = at; i < at + digits; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    // Built in UTC directly: parsing as local time first would trip over daylight-saving gaps.
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

namespace wire {

void fail(const char *reason)
{
    throw DecodingError({}, reason);
}

std::string mapKeySegment(const std::string &key)
{
    constexpr size_t kMaxSegment = 64;
    if (key.size() <= kMaxSegment)
        return key;
    // Cut on a character boundary so the text stays valid UTF-8.
    size_t cut = kMaxSegment;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80)
        --cut;
    return key.substr(0, cut) + "...";
}

void failOutOfMemory()
{
    fail("answer too large");
}

QString readString(const Json &v)
{
    if (!v.is_string())
        fail("expected a string");
    const auto &s = v.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

qint64 readInt(const Json &v)
{
    if (v.is_number_integer() && !v.is_number_unsigned())
        return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            fail("integer out of range");
        return qint64(u);
    }
    if (v.is_number_float()) {
        // A whole value written with a fraction or exponent ("5400.0"). Integer literals in range
        // arrive as integers; past 2^53 a double no longer tells whether the text was whole or in
        // range (-9223372036854775809 rounds to -2^63), so such values fail.
        constexpr double kExact = 9007199254740992.0; // 2^53
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d || d < -kExact || d > kExact)
            fail("expected a whole number in range");
        return qint64(d);
    }
    fail("expected an integer");
}

double readDouble(const Json &v)
{
    if (!v.is_number())
        fail("expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d))
        fail("number out of range");
    return d;
}

bool readBool(const Json &v)
{
    if (!v.is_boolean())
        fail("expected true or false");
    return v.get<bool>();
}

QUuid readUuid(const Json &v)
{
    if (!v.is_string())
        fail("expected a UUID string");
    const auto &s = v.get_ref<const std::string &>();
    if (s.size() != 36)
        fail("malformed UUID");
    for (size_t i = 0; i < s.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? s[i] != '-' : !isHex(s[i]))
            fail("malformed UUID");
    }
    return QUuid::fromString(QLatin1StringView(s.data(), qsizetype(s.size())));
}

QDateTime readDate(const Json &v, const DecodeContext &ctx)
{
    std::optional<QDateTime> date = ctx.dateRule ? (*ctx.dateRule)(v) : readIsoDate(v);
    if (!date)
        fail("date rejected by the date rule");
    return *date;
}

OrderedJson writeString(const QString &s)
{
    return OrderedJson(s.toStdString());
}

QUrl readUrl(const Json &v)
{
    const auto url = mediaAddress(readString(v));
    if (!url)
        fail("not an http or https address");
    return *url;
}

OrderedJson writeUrl(const QUrl &u)
{
    return OrderedJson(u.toString(QUrl::FullyEncoded).toStdString());
}

OrderedJson writeUuid(const QUuid &u)
{
    return OrderedJson(u.toString(QUuid::WithoutBraces).toUpper().toStdString());
}

Json parseBytes(const QByteArray &bytes)
{
    if (bytes.size() > kMaxAnswerBytes)
        fail("answer too large");
    Json root;
    DepthLimitedDom sax(root);
    const bool parsed = Json::sax_parse(bytes.cbegin(), bytes.cend(), &sax);
    if (sax.tooDeep())
        fail("nesting too deep");
    if (!parsed)
        fail("malformed JSON");
    return root;
}

} // namespace wire
} // namespace quenvia
