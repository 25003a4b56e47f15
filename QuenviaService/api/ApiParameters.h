#pragma once
#include "dto/WireCodec.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quenvia {

// An enumeration value as a parameter: its case name goes into a query, its
// raw value into a JSON body.
struct ApiEnumValue
{
    std::string caseName;
    std::string rawValue;
    bool operator==(const ApiEnumValue &) const = default;
};

using ApiValue = std::variant<qint64, double, bool, QString, QUuid, QDateTime, ApiEnumValue, OrderedJson>;

// The parameters of one call, keyed by text. GET writes them into the query
// (keys sorted), every other method as one JSON object body.
class ApiParameters
{
public:
    ApiParameters() = default;

    // Adds a key; an absent optional adds nothing.
    template <class T>
    ApiParameters &set(const std::string &key, const std::optional<T> &value)
    {
        if (value)
            set(key, *value);
        return *this;
    }
    ApiParameters &set(const std::string &key, qint64 value) { return put(key, value); }
    ApiParameters &set(const std::string &key, int value) { return put(key, qint64(value)); }
    ApiParameters &set(const std::string &key, double value) { return put(key, value); }
    ApiParameters &set(const std::string &key, bool value) { return put(key, value); }
    ApiParameters &set(const std::string &key, const QString &value) { return put(key, value); }
    ApiParameters &set(const std::string &key, const char *value) { return put(key, QString::fromUtf8(value)); }
    ApiParameters &set(const std::string &key, const QUuid &value) { return put(key, value); }
    ApiParameters &set(const std::string &key, const QDateTime &value) { return put(key, value); }
    ApiParameters &set(const std::string &key, const OrderedJson &value) { return put(key, value); }
    template <WireEnum E>
    ApiParameters &set(const std::string &key, E value)
    {
        return put(key, ApiEnumValue{std::string(enumCaseName(value)), std::string(enumRaw(value))});
    }

    // A list of ids as one text ("A,B"); an absent list adds nothing, an empty one the empty text.
    ApiParameters &setIds(const std::string &key, const std::optional<std::vector<QUuid>> &ids)
    {
        if (ids)
            put(key, joinIds(*ids));
        return *this;
    }

    // The members of an encoded wire type (absent optionals already left out).
    template <wire::Record T>
    static ApiParameters fromRecord(const T &record)
    {
        return fromJsonObject(toJsonValue(record));
    }
    static ApiParameters fromJsonObject(const OrderedJson &object);

    bool isEmpty() const { return m_values.empty(); }
    const std::map<std::string, ApiValue> &values() const { return m_values; }

    // "a=1&b=x" with the keys in ascending byte order.
    QByteArray toQuery() const;
    // One compact JSON object; throws ApiError (invalidRequest) for a value
    // JSON cannot hold (a NaN, text that is not valid UTF-8).
    QByteArray toJsonBody() const;

    // Upper-case 8-4-4-4-12 form.
    static QString uuidText(const QUuid &id);
    // The ids' text forms joined by "," (an empty list gives the empty text).
    static QString joinIds(const std::vector<QUuid> &ids);
    // Keeps ASCII letters, digits and "-._~/?"; every other byte becomes %XX.
    static QByteArray percentEncodeQueryComponent(const QByteArray &utf8);

private:
    ApiParameters &put(const std::string &key, ApiValue value)
    {
        m_values.insert_or_assign(key, std::move(value));
        return *this;
    }

    std::map<std::string, ApiValue> m_values;
};

} // namespace quenvia
