/*
 * Builds the Russian messages shown to the user, each from a function that returns a fresh
 * QString. Fixed texts are plain literals, while those that name a profile pass the name through
 * quoted() and fill it into a placeholder. The functions are inline so that several source files
 * can include the header without duplicate definitions.
 */
#pragma once
#include <QString>

// What the profile and PIN code view models say to the user (the screens' own labels live in QML).
namespace quenvia::ProfileTexts {

inline QString switchFailed()
{
    return QStringLiteral("Не удалось сменить профиль. Проверьте подключение и попробуйте еще раз");
}
inline QString profileGone() { return QStringLiteral("Этого профиля больше нет. Откройте список профилей заново"); }
inline QString wrongPin() { return QStringLiteral("Неверный PIN-код. Попробуйте еще раз"); }
inline QString pinMismatch() { return QStringLiteral("PIN-коды не совпадают. Придумайте PIN-код заново"); }
inline QString saveFailed()
{
    return QStringLiteral("Не удалось сохранить PIN-код. Проверьте подключение и попробуйте еще раз");
}
inline QString removeFailed()
{
    return QStringLiteral("Не удалось удалить PIN-код. Проверьте подключение и попробуйте еще раз");
}
inline QString callFailed() { return QStringLiteral("Не удалось позвонить. Попробуйте еще раз"); }

inline QString checkTitle() { return QStringLiteral("Введите PIN-код"); }
inline QString newTitle() { return QStringLiteral("Придумайте PIN-код"); }
inline QString confirmTitle() { return QStringLiteral("Повторите PIN-код"); }
inline QString reminderText()
{
    return QStringLiteral("Сейчас робот позвонит на номер, привязанный к аккаунту, и продиктует PIN-код. Введите его здесь");
}
// «Маша» with the typographic quotes of the screens.
inline QString quoted(const QString &name) { return QStringLiteral("«") + name + QStringLiteral("»"); }
inline QString leaveText(const QString &lockedName, const QString &nextName)
{
    // The two-argument arg() fills both places in one pass. With two chained calls, a first name
    // that itself contained "%2" would have the second name put inside it.
    return QStringLiteral("Профиль %1 защищен PIN-кодом. Введите его, чтобы перейти в профиль %2")
        .arg(quoted(lockedName), quoted(nextName));
}
inline QString newPinText(const QString &name)
{
    // The name is quoted before it goes in, so the template must not carry quotes of its own.
    return QStringLiteral("Без этого PIN-кода из профиля %1 нельзя будет перейти в другие профили").arg(quoted(name));
}

} // namespace quenvia::ProfileTexts
