#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <type_traits>

namespace quenvia {

// The app's user defaults: a small typed key-value file read through QSettings
// (JSON, so a number stays a number and a list stays a list), under the user's
// configuration folder (<XDG_CONFIG_HOME>/<organisation>/<application>.json).
//
// Nothing is cached; every read asks QSettings, so any thread may call. A missing
// key, an unreadable file or a value of the wrong type reads as none (or as the
// documented fallback). The app itself never writes "quenviaBaseUrl" or "quenviaCaBundle".
class AppSettings
{
public:
    static constexpr char quenviaBaseUrlKey[] = "quenviaBaseUrl";
    static constexpr char favoritesKey[] = "favorites";
    static constexpr char caBundleKey[] = "quenviaCaBundle";
    // Overrides the CA bundle setting when set and not empty.
    static constexpr char caBundleEnvironmentVariable[] = "QUENVIA_CA_BUNDLE";

    // The text stored under the key; none when absent or not a text.
    static std::optional<QString> string(const QString &key);
    // The list of texts stored under the key; none when absent or not a list of texts.
    static std::optional<QStringList> array(const QString &key);
    // The stored value when it has type T (numbers convert among number types); else none.
    template <class T>
    static std::optional<T> value(const QString &key)
    {
        const QVariant stored = storedValue(key);
        const QMetaType wanted = QMetaType::fromType<T>();
        if (stored.metaType() == wanted)
            return stored.value<T>();
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (isNumber(stored)) {
                QVariant converted = stored;
                if (converted.convert(wanted))
                    return converted.value<T>();
            }
        }
        return std::nullopt;
    }
    // Stores a value (text, number, Boolean, list or map) under the key.
    static void set(const QVariant &value, const QString &key);
    // Removes the key here and from the FileService store.
    static void remove(const QString &key);

    // The API address the token calls use: the stored "quenviaBaseUrl" text, else the
    // compiled-in API base URL without its trailing slash.
    static QString quenviaBaseUrl();
    // The stored "favorites" list, else an empty list.
    static QStringList favorites();
    static void setFavorites(const QStringList &favorites);
    // An extra CA bundle (PEM file) to trust besides the system store: QUENVIA_CA_BUNDLE,
    // else the stored "quenviaCaBundle" text; empty for the system store only.
    static QString caBundlePath();

private:
    static QVariant storedValue(const QString &key);
    static bool isNumber(const QVariant &value);
};

} // namespace quenvia
