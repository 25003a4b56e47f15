#pragma once
// Helpers for the wire type tests: fixtures, edits of a payload, failure paths and key orders.
#include "dto/WireCodec.h"

#include "Fixtures.h"

#include <QStringList>
#include <QTest>

#include <functional>
#include <map>

namespace quenvia::test {

// "name" is tests/fixtures/name.json; "name#/json/pointer" is one value inside it.
inline Json fixtureJson(const QString &name)
{
    const QByteArray bytes = fixture(name);
    return Json::parse(bytes.cbegin(), bytes.cend());
}

inline QByteArray bytesOf(const Json &json)
{
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Each edit is "/json/pointer=<JSON text>" (set) or "/json/pointer" (remove).
inline Json edited(Json json, const QStringList &edits)
{
    for (const QString &edit : edits) {
        const qsizetype eq = edit.indexOf(QLatin1Char('='));
        const Json::json_pointer pointer((eq < 0 ? edit : edit.left(eq)).toStdString());
        if (eq < 0)
            json[pointer.parent_pointer()].erase(pointer.back());
        else
            json[pointer] = Json::parse(edit.mid(eq + 1).toStdString());
    }
    return json;
}

// The key path of the decoding failure, or "<decoded>".
inline QString failurePath(const std::function<void()> &decode)
{
    try {
        decode();
    } catch (const DecodingError &e) {
        return QString::fromStdString(e.path());
    }
    return QStringLiteral("<decoded>");
}

template <class T>
std::function<void(const QByteArray &)> decoderOf()
{
    return [](const QByteArray &bytes) { decodeJson<T>(bytes); };
}

using Decoders = std::map<QString, std::function<void(const QByteArray &)>>;

// The table behind every "variants" test: a fixture with edits, read as one type.
inline void addVariantColumns()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("failsAt"); // "<decoded>" when the payload decodes
}

inline void variantRow(const char *name, const char *type, const char *fixture, const QStringList &edits,
                       const QString &failsAt)
{
    QTest::newRow(name) << QString::fromUtf8(type) << QString::fromUtf8(fixture) << edits << failsAt;
}

inline void checkVariant(const Decoders &decoders)
{
    QFETCH(QString, type);
    QFETCH(QString, fixture);
    QFETCH(QStringList, edits);
    QFETCH(QString, failsAt);
    const QByteArray bytes = bytesOf(edited(fixtureJson(fixture), edits));
    QCOMPARE(failurePath([&] { decoders.at(type)(bytes); }), failsAt);
}

// Top-level keys of an encoded object, in the order they were written.
inline QStringList keysOf(const QByteArray &encoded)
{
    QStringList keys;
    const OrderedJson object = OrderedJson::parse(encoded.cbegin(), encoded.cend());
    for (auto it = object.cbegin(); it != object.cend(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

template <class T>
T decodeFixture(const QString &name, const QStringList &edits = {})
{
    return decodeJson<T>(bytesOf(edited(fixtureJson(name), edits)));
}

// Encoding then decoding gives an equal value, and a second encoding is byte-identical.
template <class T>
bool roundTrips(const T &value)
{
    const QByteArray once = encodeJson(value);
    const T back = decodeJson<T>(once);
    return back == value && encodeJson(back) == once;
}

} // namespace quenvia::test
