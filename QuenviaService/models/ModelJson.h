#pragma once
// The JSON form of the screen-side models that travel inside route values
// (assets, seasons, episodes, persons, pictures). It follows the wire rules:
// required keys must be present and not null, an optional key that is missing
// or null gives none, unknown keys are ignored, and an absent optional is left
// out when writing. Failures are DecodingError with the key path.
//
// A model takes part by listing its keys once, in the order they are written:
//
//   static constexpr auto jsonFields()
//   {
//       return std::tuple{modeljson::field("id", &EpisodeModel::id), ...};
//   }
//
// A std::optional member is optional, every other member required. Members may
// be texts, numbers, flags, UUIDs, wire enumerations (raw values), http(s)
// addresses (QUrl), other such models, and lists and optionals of these.

#include "dto/WireCodec.h"

#include <QByteArray>
#include <QUrl>

#include <optional>
#include <tuple>
#include <vector>

namespace quenvia::modeljson {

template <class C, class M>
struct Field
{
    const char *key;
    M C::*member;
};

template <class C, class M>
constexpr Field<C, M> field(const char *key, M C::*member)
{
    return Field<C, M>{key, member};
}

template <class T>
concept JsonModel = requires { T::jsonFields(); };

// An http or https address; anything else fails.
QUrl readUrl(const Json &value);
OrderedJson writeUrl(const QUrl &url);

// Fails unless the value is a JSON object.
void requireObject(const Json &value);

template <class T>
void read(const Json &value, T &out);

template <class M>
void readMember(const Json &object, const char *key, M &out)
{
    const auto it = object.find(key);
    try {
        if constexpr (wire::IsOptional<M>::value) {
            out.reset();
            if (it == object.end() || it->is_null())
                return;
            typename M::value_type inner{};
            read(*it, inner);
            out = std::move(inner);
        } else {
            if (it == object.end())
                wire::fail("missing required key");
            if (it->is_null())
                wire::fail("null in a required member");
            read(*it, out);
        }
    } catch (const DecodingError &e) {
        throw e.within(key);
    }
}

template <class T>
void read(const Json &value, T &out)
{
    if constexpr (std::is_same_v<T, QUrl>) {
        out = readUrl(value);
    } else if constexpr (JsonModel<T>) {
        requireObject(value);
        std::apply([&](const auto &...f) { (readMember(value, f.key, out.*(f.member)), ...); }, T::jsonFields());
    } else if constexpr (wire::IsVector<T>::value) {
        if (!value.is_array())
            wire::fail("expected an array");
        out.clear();
        out.reserve(value.size());
        size_t index = 0;
        for (const auto &element : value) {
            try {
                if (element.is_null())
                    wire::fail("null element");
                read(element, out.emplace_back());
            } catch (const DecodingError &e) {
                throw e.within("[" + std::to_string(index) + "]");
            }
            ++index;
        }
    } else {
        // Texts, numbers, flags, UUIDs and wire enumerations read as on the wire.
        wire::readValue(value, out, DecodeContext{});
    }
}

template <class T>
OrderedJson write(const T &value)
{
    if constexpr (std::is_same_v<T, QUrl>) {
        return writeUrl(value);
    } else if constexpr (JsonModel<T>) {
        OrderedJson object = OrderedJson::object();
        auto one = [&](const auto &f) {
            const auto &member = value.*(f.member);
            if constexpr (wire::IsOptional<std::decay_t<decltype(member)>>::value) {
                // Absent values leave their key out; nothing is written as null.
                if (member)
                    object[f.key] = write(*member);
            } else {
                object[f.key] = write(member);
            }
        };
        std::apply([&](const auto &...f) { (one(f), ...); }, T::jsonFields());
        return object;
    } else if constexpr (wire::IsVector<T>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto &element : value)
            array.push_back(write(element));
        return array;
    } else {
        return wire::writeValue(value, EncodeContext{});
    }
}

} // namespace quenvia::modeljson

namespace quenvia {

// For a model nested in some other JSON (a route value).
template <modeljson::JsonModel T>
T modelFromJson(const Json &value)
{
    T out{};
    modeljson::read(value, out);
    return out;
}

template <modeljson::JsonModel T>
OrderedJson modelToJson(const T &model)
{
    return modeljson::write(model);
}

// Whole-text entry points, with the input limits of the wire codec.
template <modeljson::JsonModel T>
T decodeModelJson(const QByteArray &bytes)
{
    try {
        return modelFromJson<T>(wire::parseBytes(bytes));
    } catch (const std::bad_alloc &) {
        wire::failOutOfMemory();
    } catch (const std::length_error &) {
        wire::failOutOfMemory();
    }
}

template <modeljson::JsonModel T>
QByteArray encodeModelJson(const T &model)
{
    const std::string text = modelToJson(model).dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace quenvia
