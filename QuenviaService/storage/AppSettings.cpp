/*
 * Stores settings as one JSON object by giving QSettings its own read and write functions. Each
 * access opens a short-lived QSettings on the same file, takes or changes one key and lets it go.
 * The typed getters check the stored type before converting, so a wrong type falls to none or to
 * the getter's fallback.
 */
#include "storage/AppSettings.h"

#include "storage/FileService.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSettings>

namespace quenvia {

namespace {

bool readJsonSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    // Null members are left out, so a key stored as null reads like a missing one.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isNull() && !it.value().isUndefined())
            map.insert(it.key(), it.value().toVariant());
    }
    return true;
}

bool writeJsonSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat()
{
    // Each registerFormat call takes a new format slot, so the registration is done once and its
    // result kept; a static initialiser is also thread-safe.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJsonSettings, writeJsonSettings);
    return format;
}

QSettings openSettings()
{
    return QSettings(jsonFormat(), QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
}

// Accepts both forms a list can have: a QStringList as passed to set, or the QVariantList that a
// JSON array becomes when read. One element that is not a text rejects the whole list, so ["a", 1]
// gives none rather than a shortened list.
std::optional<QStringList> asStringList(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList();
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    QStringList list;
    for (const QVariant &element : value.toList()) {
        if (element.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

} // namespace

QVariant AppSettings::storedValue(const QString &key)
{
    return openSettings().value(key);
}

// Booleans are left out on purpose of the cases, so a stored true is not read as the number 1.
bool AppSettings::isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

std::optional<QString> AppSettings::string(const QString &key)
{
    // The type is checked first because QVariant would turn a stored number 5 into the text "5".
    const QVariant stored = storedValue(key);
    if (stored.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return stored.toString();
}

std::optional<QStringList> AppSettings::array(const QString &key)
{
    return asStringList(storedValue(key));
}

void AppSettings::set(const QVariant &value, const QString &key)
{
    openSettings().setValue(key, value);
}

void AppSettings::remove(const QString &key)
{
    openSettings().remove(key);
    // The key may also be in the FileService dictionary, which is a separate file; clearing only
    // one would leave the other's value behind.
    FileService().removeValue(key);
}

QString AppSettings::quenviaBaseUrl()
{
    // A stored text is returned as it is, even with a trailing slash; only the compiled-in address
    // is trimmed, by one slash.
    if (auto stored = string(QLatin1String(quenviaBaseUrlKey)))
        return *stored;
    QString origin = QStringLiteral(QUENVIA_API_BASE_URL);
    if (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

QStringList AppSettings::favorites()
{
    return array(QLatin1String(favoritesKey)).value_or(QStringList());
}

void AppSettings::setFavorites(const QStringList &favorites)
{
    set(favorites, QLatin1String(favoritesKey));
}

QString AppSettings::caBundlePath()
{
    // A variable that is set but empty counts as unset, so the stored text is used then.
    const QString fromEnvironment = qEnvironmentVariable(caBundleEnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return string(QLatin1String(caBundleKey)).value_or(QString());
}

} // namespace quenvia
