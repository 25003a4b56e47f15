/*
 * Turns one set of typed parameters into either a query string or a JSON body. Values stay in
 * their variant until toQuery or toJsonBody visits them, because the two forms differ: an
 * enumeration value, for instance, is written by case name in one and by raw value in the other.
 * The sorted map fixes the order of keys in both.
 */
#include "api/ApiParameters.h"

#include "api/ApiError.h"
#include "api/PercentEncoding.h"

#include <cmath>

namespace quenvia {

namespace {

// Joins several lambdas into one visitor, so std::visit picks the one that takes the held type.
template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// "/" and "?" may stand unescaped in a query. "&", "=", "+" and "%" are not kept, so a value "a&b"
// cannot split into two parameters.
bool keptInQuery(unsigned char c)
{
    return isUnreservedByte(c) || c == '/' || c == '?';
}

// Uses the JSON writer so that a double has the same text in a query as in a body: 2.0 gives
// "2.0".
QByteArray numberText(double value)
{
    const std::string s = OrderedJson(value).dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray queryText(const ApiValue &value)
{
    return std::visit(Overloaded{
                          [](qint64 v) { return QByteArray::number(v); },
                          [](double v) { return numberText(v); },
                          [](bool v) { return v ? QByteArray("true") : QByteArray("false"); },
                          [](const QString &v) { return v.toUtf8(); },
                          [](const QUuid &v) { return ApiParameters::uuidText(v).toUtf8(); },
                          [](const QDateTime &v) {
                              const std::string s = writeIsoDate(v).get<std::string>();
                              return QByteArray(s.data(), qsizetype(s.size()));
                          },
                          [](const ApiEnumValue &v) {
                              return QByteArray(v.caseName.data(), qsizetype(v.caseName.size()));
                          },
                          [](const OrderedJson &v) {
                              // dump() would put quotes around a string, so strings are taken out
                              // bare; other JSON goes in as compact text.
                              const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
                              return QByteArray(s.data(), qsizetype(s.size()));
                          },
                      },
                      value);
}

OrderedJson jsonValue(const ApiValue &value)
{
    return std::visit(Overloaded{
                          [](qint64 v) { return OrderedJson(v); },
                          [](double v) {
                              // Checked here because dump() would quietly write a NaN or an
                              // infinity as null.
                              if (!std::isfinite(v))
                                  throw ApiError::invalidRequest(QStringLiteral("a number JSON cannot hold"));
                              return OrderedJson(v);
                          },
                          [](bool v) { return OrderedJson(v); },
                          [](const QString &v) { return OrderedJson(v.toStdString()); },
                          [](const QUuid &v) { return OrderedJson(ApiParameters::uuidText(v).toStdString()); },
                          [](const QDateTime &v) { return writeIsoDate(v); },
                          [](const ApiEnumValue &v) { return OrderedJson(v.rawValue); },
                          [](const OrderedJson &v) { return v; },
                      },
                      value);
}

} // namespace

// Members stay held as JSON, so toJsonBody gives them back unchanged.
ApiParameters ApiParameters::fromJsonObject(const OrderedJson &object)
{
    ApiParameters out;
    if (!object.is_object())
        throw ApiError::invalidRequest(QStringLiteral("body parameters are not a JSON object"));
    for (auto it = object.begin(); it != object.end(); ++it)
        out.put(it.key(), it.value());
    return out;
}

QByteArray ApiParameters::toQuery() const
{
    QByteArray out;
    for (const auto &[key, value] : m_values) {
        // A non-empty buffer means a pair was already written, since even an empty key and value
        // leave a "=".
        if (!out.isEmpty())
            out += '&';
        out += percentEncodeQueryComponent(QByteArray(key.data(), qsizetype(key.size())));
        out += '=';
        out += percentEncodeQueryComponent(queryText(value));
    }
    return out;
}

QByteArray ApiParameters::toJsonBody() const
{
    OrderedJson object = OrderedJson::object();
    for (const auto &[key, value] : m_values)
        object[key] = jsonValue(value);
    // dump() throws on text that is not valid UTF-8; callers get that as an ApiError like other
    // bad parameters.
    try {
        const std::string text = object.dump();
        return QByteArray(text.data(), qsizetype(text.size()));
    } catch (const OrderedJson::exception &) {
        throw ApiError::invalidRequest(QStringLiteral("body parameters are not valid JSON text"));
    }
}

QString ApiParameters::uuidText(const QUuid &id)
{
    // QUuid writes lower-case digits, so the case is changed here for queries, bodies and paths
    // alike.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString ApiParameters::joinIds(const std::vector<QUuid> &ids)
{
    QString out;
    for (const QUuid &id : ids) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += uuidText(id);
    }
    return out;
}

// Works on UTF-8 bytes, not characters, so one accented letter becomes two escapes.
QByteArray ApiParameters::percentEncodeQueryComponent(const QByteArray &utf8)
{
    return percentEncode(utf8, keptInQuery);
}

} // namespace quenvia
