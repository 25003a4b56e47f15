#pragma once
#include <QString>

// What the sign-in view models say to the user (the screens' own labels live in QML).
namespace quenvia::LoginTexts {

inline QString promoSubscription() { return QStringLiteral("Вам бесплатно подключена промо подписка до "); }
inline QString invalidPhone() { return QStringLiteral("Номер набран неверно. Проверьте его"); }
inline QString sendFailed() { return QStringLiteral("Не удалось отправить код. Попробуйте еще раз"); }
inline QString codeSent() { return QStringLiteral("Код отправлен"); }
// The code screen's line for how the code went; %1 is the number.
inline QString sentByCall()
{
    return QStringLiteral("Мы звоним на номер %1. Введите последние 4 цифры номера, с которого поступил звонок.");
}
inline QString sentBySms() { return QStringLiteral("Мы отправили SMS с кодом на номер %1. Введите код из сообщения."); }
inline QString sentByWhatsApp()
{
    return QStringLiteral("Мы отправили код в WhatsApp на номер %1. Введите код из сообщения.");
}
inline QString wrongCode() { return QStringLiteral("Код неверный или устарел"); }
inline QString signInFailed() { return QStringLiteral("Не удалось войти. Попробуйте еще раз"); }
inline QString profilesFailed() { return QStringLiteral("Не удалось загрузить профили. Попробуйте еще раз"); }
inline QString noProfiles() { return QStringLiteral("В аккаунте нет профилей"); }
// The account has none and its session could not be removed from the keychain.
inline QString noProfilesSignOutFailed()
{
    return QStringLiteral("В аккаунте нет профилей. Не удалось выйти: хранилище ключей заблокировано или не отвечает. "
                          "Разблокируйте его и попробуйте еще раз");
}
inline QString platformSignInFailed() { return QStringLiteral("Не удалось войти через Apple. Попробуйте еще раз"); }

} // namespace quenvia::LoginTexts
