#pragma once
// Strict JSON decoding and key-ordered encoding of the service's wire types.
//
// A wire type describes itself with one table of fields in key order:
//
//   struct ErrorDto {
//       qint64 code = 0;
//       QString message;
//       bool operator==(const ErrorDto &) const = default;
//       static constexpr auto wireFields() {
//           return std::tuple{wire::field("code", &ErrorDto::code),
//                             wire::field("message", &ErrorDto::message)};
//       }
//   };
//
// A member of type std::optional<T> is optional (missing or null gives none);
// every other member is required. A field may carry a reader of its own
// (wire::fieldWith) for the few members that read leniently: wire::readKindOr
// (a kind that falls back to a case) and wire::readOrNone (dropped on failure).
//
// Input limits: answers over kMaxAnswerBytes or nested deeper than 256 levels
// fail before any member is read; failures never quote the value, only its path.

#include "constants/AnswerLimits.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quenvia {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Names the key path of the first value that broke the rules; never the value itself.
class DecodingError : public std::runtime_error
{
public:
    DecodingError(std::string path, std::string reason);
    const std::string &path() const { return m_path; }
    const std::string &reason() const { return m_reason; }
    // Prepends a member key or an index while the failure travels up.
    DecodingError within(std::string_view segment) const;

private:
    std::string m_path;
    std::string m_reason;
};

// Reads a date from the JSON value under a date key; none means the value is rejected.
using DateRule = std::function<std::optional<QDateTime>(const Json &)>;
// Writes a date; the default is ISO 8601 in UTC with milliseconds.
using DateWriter = std::function<OrderedJson(const QDateTime &)>;

OrderedJson writeIsoDate(const QDateTime &date);
// Accepts exactly what writeIsoDate writes (a fixed form; used for stored lists).
std::optional<QDateTime> readIsoDate(const Json &value);

// An enumeration names its cases once: the case name (used in query strings)
// and the raw value (used on the wire).
template <class E>
struct EnumCase
{
    E value;
    std::string_view caseName;
    std::string_view rawValue;
};

// Specialise with `static constexpr std::array<EnumCase<E>, N> cases{...};`.
template <class E>
struct EnumTraits;

template <class E>
concept WireEnum = std::is_enum_v<E> && requires { EnumTraits<E>::cases; };

template <WireEnum E>
std::optional<E> enumFromRaw(std::string_view raw)
{
    for (const auto &c : EnumTraits<E>::cases)
        if (c.rawValue == raw)
            return c.value;
    return std::nullopt;
}

template <WireEnum E>
std::string_view enumRaw(E value)
{
    for (const auto &c : EnumTraits<E>::cases)
        if (c.value == value)
            return c.rawValue;
    return {};
}

template <WireEnum E>
std::string_view enumCaseName(E value)
{
    for (const auto &c : EnumTraits<E>::cases)
        if (c.value == value)
            return c.caseName;
    return {};
}

template <WireEnum E>
QString enumRawString(E value)
{
    const auto raw = enumRaw(value);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

// Hash by raw value, as the wire enumerations are specified to.
template <WireEnum E>
size_t enumHash(E value)
{
    return std::hash<std::string_view>{}(enumRaw(value));
}

struct DecodeContext
{
    const DateRule *dateRule = nullptr;
};

struct EncodeContext
{
    const DateWriter *dateWriter = nullptr;
};

namespace wire {

template <class C, class M>
struct Field
{
    using Class = C;
    using Member = M;
    // Custom reader: gets the value under the key (nullptr when the key is missing).
    using Reader = void (*)(const Json *value, M &out, const DecodeContext &ctx);
    const char *key;
    M C::*member;
    Reader reader = nullptr;
};

template <class C, class M>
constexpr Field<C, M> field(const char *key, M C::*member)
{
    return Field<C, M>{key, member, nullptr};
}

template <class C, class M>
constexpr Field<C, M> fieldWith(const char *key, M C::*member, typename Field<C, M>::Reader reader)
{
    return Field<C, M>{key, member, reader};
}

template <class T>
concept Record = requires { T::wireFields(); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<QString, T>> : std::true_type {};

[[noreturn]] void fail(const char *reason);
// A map key as a path segment: shortened so that a hostile key cannot bloat an error text.
std::string mapKeySegment(const std::string &key);

QString readString(const Json &v);
qint64 readInt(const Json &v);
double readDouble(const Json &v);
bool readBool(const Json &v);
QUuid readUuid(const Json &v);
QDateTime readDate(const Json &v, const DecodeContext &ctx);
// An http or https address with a host (pictures, streams); anything else fails.
QUrl readUrl(const Json &v);

OrderedJson writeString(const QString &s);
OrderedJson writeUuid(const QUuid &u);
OrderedJson writeUrl(const QUrl &u);

template <class T>
void readValue(const Json &v, T &out, const DecodeContext &ctx);

template <class T>
void readRecord(const Json &v, T &out, const DecodeContext &ctx);

template <class T>
void readValue(const Json &v, T &out, const DecodeContext &ctx)
{
    if constexpr (std::is_same_v<T, QString>) {
        out = readString(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = readBool(v);
    } else if constexpr (std::is_same_v<T, qint64>) {
        out = readInt(v);
    } else if constexpr (std::is_same_v<T, double>) {
        out = readDouble(v);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        out = readUuid(v);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        out = readDate(v, ctx);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        out = readUrl(v);
    } else if constexpr (WireEnum<T>) {
        if (!v.is_string())
            fail("expected an enumeration string");
        const auto &s = v.get_ref<const std::string &>();
        auto e = enumFromRaw<T>(s);
        if (!e)
            fail("unknown enumeration value");
        out = *e;
    } else if constexpr (IsOptional<T>::value) {
        if (v.is_null()) {
            out.reset();
        } else {
            typename T::value_type inner{};
            readValue(v, inner, ctx);
            out = std::move(inner);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array())
            fail("expected an array");
        out.clear();
        out.reserve(v.size());
        size_t i = 0;
        for (const auto &element : v) {
            try {
                // A null element fails even where the element type is optional.
                if (element.is_null())
                    fail("null element");
                auto &slot = out.emplace_back();
                readValue(element, slot, ctx);
            } catch (const DecodingError &e) {
                throw e.within("[" + std::to_string(i) + "]");
            }
            ++i;
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!v.is_object())
            fail("expected an object");
        out.clear();
        for (auto it = v.begin(); it != v.end(); ++it) {
            try {
                if (it.value().is_null())
                    fail("null value");
                typename T::mapped_type inner{};
                readValue(it.value(), inner, ctx);
                out.emplace(QString::fromStdString(it.key()), std::move(inner));
            } catch (const DecodingError &e) {
                throw e.within(mapKeySegment(it.key()));
            }
        }
    } else if constexpr (Record<T>) {
        readRecord(v, out, ctx);
    } else {
        static_assert(sizeof(T) == 0, "no wire form for this type");
    }
}

template <class F>
void readField(const Json &object, typename F::Class &out, const F &f, const DecodeContext &ctx)
{
    using M = typename F::Member;
    auto it = object.find(f.key);
    const Json *value = it == object.end() ? nullptr : &*it;
    try {
        if (f.reader) {
            f.reader(value, out.*(f.member), ctx);
            return;
        }
        if constexpr (IsOptional<M>::value) {
            if (!value || value->is_null()) {
                (out.*(f.member)).reset();
                return;
            }
            readValue(*value, out.*(f.member), ctx);
        } else {
            if (!value)
                fail("missing required key");
            if (value->is_null())
                fail("null in a required member");
            readValue(*value, out.*(f.member), ctx);
        }
    } catch (const DecodingError &e) {
        throw e.within(f.key);
    }
}

template <class T>
void readRecord(const Json &v, T &out, const DecodeContext &ctx)
{
    if (!v.is_object())
        fail("expected an object");
    std::apply([&](const auto &...f) { (readField(v, out, f, ctx), ...); }, T::wireFields());
}

// Lenient readers for wire::fieldWith.

// A kind member that never fails: a missing, null, non-text or unknown value gives Fallback.
template <WireEnum E, E Fallback>
void readKindOr(const Json *value, E &out, const DecodeContext &)
{
    out = Fallback;
    if (value && value->is_string()) {
        if (const auto e = enumFromRaw<E>(value->template get_ref<const std::string &>()))
            out = *e;
    }
}

// An optional member whose value is dropped (none) when it does not decode.
template <class T>
void readOrNone(const Json *value, std::optional<T> &out, const DecodeContext &ctx)
{
    out.reset();
    if (!value || value->is_null())
        return;
    try {
        T inner{};
        readValue(*value, inner, ctx);
        out = std::move(inner);
    } catch (const DecodingError &) {
        // Dropped on purpose: the holder stays usable without this member.
    }
}

template <class T>
OrderedJson writeValue(const T &value, const EncodeContext &ctx);

template <class T>
OrderedJson writeRecord(const T &value, const EncodeContext &ctx)
{
    OrderedJson object = OrderedJson::object();
    std::apply(
        [&](const auto &...f) {
            auto one = [&](const auto &fld) {
                const auto &m = value.*(fld.member);
                using M = std::decay_t<decltype(m)>;
                if constexpr (IsOptional<M>::value) {
                    if (m)
                        object[fld.key] = writeValue(*m, ctx);
                } else {
                    object[fld.key] = writeValue(m, ctx);
                }
            };
            (one(f), ...);
        },
        T::wireFields());
    return object;
}

template <class T>
OrderedJson writeValue(const T &value, const EncodeContext &ctx)
{
    if constexpr (std::is_same_v<T, QString>) {
        return writeString(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, qint64> || std::is_same_v<T, double>) {
        return OrderedJson(value);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return writeUuid(value);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        return writeUrl(value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return ctx.dateWriter ? (*ctx.dateWriter)(value) : writeIsoDate(value);
    } else if constexpr (WireEnum<T>) {
        return OrderedJson(std::string(enumRaw(value)));
    } else if constexpr (IsOptional<T>::value) {
        return value ? writeValue(*value, ctx) : OrderedJson(nullptr);
    } else if constexpr (IsVector<T>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto &element : value)
            array.push_back(writeValue(element, ctx));
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        OrderedJson object = OrderedJson::object();
        for (const auto &[k, v] : value)
            object[k.toStdString()] = writeValue(v, ctx);
        return object;
    } else if constexpr (Record<T>) {
        return writeRecord(value, ctx);
    } else {
        static_assert(sizeof(T) == 0, "no wire form for this type");
    }
}

// Parses bytes into a DOM with the input limits of the codec (size, depth, UTF-8).
Json parseBytes(const QByteArray &bytes);

// Turns running out of memory on a hostile answer into a decoding failure.
[[noreturn]] void failOutOfMemory();

// Runs one decoding step; running out of memory in it fails as a DecodingError.
template <class F>
decltype(auto) withMemoryGuard(F &&step)
{
    try {
        return std::forward<F>(step)();
    } catch (const std::bad_alloc &) {
        failOutOfMemory();
    } catch (const std::length_error &) {
        failOutOfMemory();
    }
}

template <class T>
T decodeRoot(const Json &root, const DecodeContext &ctx)
{
    T out{};
    if constexpr (IsOptional<T>::value) {
        if (root.is_null())
            return out;
        typename T::value_type inner{};
        readValue(root, inner, ctx);
        out = std::move(inner);
    } else {
        if (root.is_null())
            fail("null where a value is required");
        readValue(root, out, ctx);
    }
    return out;
}

} // namespace wire

// Decodes a whole answer: a record, a list of records, an optional record
// (JSON null gives none) or an envelope. Throws DecodingError and nothing else.
template <class T>
T decodeJson(const QByteArray &bytes, const DateRule &dateRule = {})
{
    return wire::withMemoryGuard([&] {
        const Json root = wire::parseBytes(bytes);
        return wire::decodeRoot<T>(root, DecodeContext{dateRule ? &dateRule : nullptr});
    });
}

// Decodes from a parsed value (used where the JSON arrived inside something else).
template <class T>
T decodeJsonValue(const Json &value, const DateRule &dateRule = {})
{
    return wire::withMemoryGuard(
        [&] { return wire::decodeRoot<T>(value, DecodeContext{dateRule ? &dateRule : nullptr}); });
}

template <class T>
OrderedJson toJsonValue(const T &value, const DateWriter &dateWriter = {})
{
    EncodeContext ctx{dateWriter ? &dateWriter : nullptr};
    return wire::writeValue(value, ctx);
}

// Compact JSON text in each type's key order; absent optionals are left out.
template <class T>
QByteArray encodeJson(const T &value, const DateWriter &dateWriter = {})
{
    const std::string text = toJsonValue(value, dateWriter).dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace quenvia
