/*
 * Builds the demo web site's HTML as strings and sends it in a common page shell. The functions in
 * pages return body fragments, and sendPage puts a fragment under the heading. It escapes the
 * title but inserts the body as it stands, so text has to be escaped while the fragment is built.
 * Form actions and field names here must agree with the web routes that receive them.
 */
#include "demo/WebPages.h"

#include <httplib.h>

namespace devserver {

void sendPage(httplib::Response &res, const std::string &title, const std::string &body, int status)
{
    res.status = status;
    // Pages show account data and sign-in codes, so caches are told to keep no copy.
    res.set_header("Cache-Control", "no-store");
    res.set_content("<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + htmlEscape(title)
                        + "</title><style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em}"
                          "input,button{font-size:1em;padding:.3em}li{margin:.4em 0}</style></head><body><h1>"
                        + htmlEscape(title) + "</h1>" + body + "</body></html>",
                    "text/html; charset=utf-8");
}

namespace pages {

std::string paragraph(const std::string &text) { return "<p>" + htmlEscape(text) + "</p>"; }

std::string codeEntryForm()
{
    return "<form method=\"get\" action=\"/web/code\"><p>Код с экрана телевизора: "
           "<input name=\"code\" autocomplete=\"off\"> <button>Дальше</button></p></form>";
}

std::string welcome()
{
    return "<p>Это демонстрационный сайт сервиса. Войдите по ссылке из приложения на телевизоре "
           "или подтвердите вход по коду.</p>"
        + codeEntryForm();
}

std::string profiles(const Account &account)
{
    std::string body = "<p>Аккаунт " + htmlEscape(account.phone) + "</p><h2>Профили</h2><ul>";
    // Each profile gets its own form, so a delete request carries just that profile's id.
    for (const auto &p : account.profiles)
        body += "<li>" + htmlEscape(p.name) + (p.isChild ? " (детский)" : "")
                + "<form method=\"post\" action=\"/web/profiles/delete\" style=\"display:inline\">"
                  "<input type=\"hidden\" name=\"id\" value=\""
                + p.id + "\"> <button>Удалить</button></form></li>";
    // A browser sends nothing for an unticked checkbox; the value "1" arrives only for a child
    // profile.
    body += "</ul><form method=\"post\" action=\"/web/profiles\"><p>Новый профиль: <input name=\"name\"> "
            "<label><input type=\"checkbox\" name=\"child\" value=\"1\"> детский</label> "
            "<button>Добавить</button></p></form><p><a href=\"/web/subscription/\">Подписка</a></p>";
    return body;
}

std::string codeConfirmForm(const std::string &code, const std::string &phone)
{
    // The hidden field carries the code into the POST, while the phone stays editable.
    return "<form method=\"post\" action=\"/web/code\"><p>Код: <b>" + htmlEscape(code)
        + "</b><input type=\"hidden\" name=\"code\" value=\"" + htmlEscape(code)
        + "\"></p><p>Войти как: <input name=\"phone\" value=\"" + phone
        + "\"></p><p><button>Подтвердить вход</button></p></form>";
}

std::string subscription(const std::string &offerTitle, bool active)
{
    // The hidden action is the opposite of the present state: an active subscription sends
    // "cancel", an inactive one "subscribe".
    return "<p>" + htmlEscape(offerTitle) + ": " + (active ? "подключена" : "не подключена")
        + "</p><form method=\"post\" action=\"/web/subscription\"><input type=\"hidden\" name=\"action\" "
          "value=\""
        + (active ? "cancel" : "subscribe") + "\"><button>" + (active ? "Отключить" : "Подключить за 399 ₽ в месяц")
        + "</button></form>";
}

} // namespace pages

} // namespace devserver
