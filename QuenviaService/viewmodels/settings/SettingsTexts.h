#pragma once
#include <QString>

// What the settings view model says to the user (the screen's own labels live in QML).
namespace quenvia::SettingsTexts {

inline QString signOutFailed()
{
    return QStringLiteral("Не удалось выйти: хранилище ключей заблокировано или не отвечает. "
                          "Разблокируйте его и попробуйте еще раз");
}
inline QString signedOut() { return QStringLiteral("Вы вышли из аккаунта"); }
inline QString favoritesLeft()
{
    return QStringLiteral("Список избранного не удалось удалить с устройства. Он обновится при следующем входе");
}
inline QString linkFailed() { return QStringLiteral("Не удалось привязать Apple ID. Попробуйте еще раз"); }

} // namespace quenvia::SettingsTexts
