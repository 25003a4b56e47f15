#include "WireCodec.h"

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

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Deeper documents are refused before parsing so that nothing recurses without bound.
constexpr int kMaxDepth = 256;

bool nestingWithinLimit(const QByteArray &bytes)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxDepth)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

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
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    // yyyy-MM-ddTHH:mm:ss.zzzZ, nothing else
    static const char shape[] = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != qsizetype(sizeof(shape) - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char want = shape[i];
        if (want == 'd' ? !isDigit(text[i]) : text[i] != QLatin1Char(want))
            return std::nullopt;
    }
    // Built in UTC directly: parsing as local time first would trip over daylight-saving gaps.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11, 12), QStringLiteral("HH:mm:ss.zzz"));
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

OrderedJson writeUuid(const QUuid &u)
{
    return OrderedJson(u.toString(QUuid::WithoutBraces).toUpper().toStdString());
}

Json parseBytes(const QByteArray &bytes)
{
    if (bytes.size() > kMaxAnswerBytes)
        fail("answer too large");
    if (!nestingWithinLimit(bytes))
        fail("nesting too deep");
    Json root = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded())
        fail("malformed JSON");
    return root;
}

} // namespace wire
} // namespace quenvia
