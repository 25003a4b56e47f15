#include "demo/DemoBackendImpl.h"

namespace devserver {

std::string DemoBackend::Impl::webAccount(const httplib::Request &req)
{
    for (const auto &part : split(req.get_header_value("Cookie"), ';')) {
        const std::string cookie = trim(part);
        if (cookie.rfind("qsession=", 0) == 0) {
            const auto it = webSessions.find(cookie.substr(9));
            if (it != webSessions.end() && account(it->second))
                return it->second;
        }
    }
    return {};
}

void DemoBackend::Impl::webRoutes()
{
    const std::string codeForm = "<form method=\"get\" action=\"/web/code\"><p>Код с экрана телевизора: "
                                 "<input name=\"code\" autocomplete=\"off\"> <button>Дальше</button></p></form>";

    route("GET", "/web", [this, codeForm](Context &c) {
        Account *a = account(webAccount(c.req));
        if (!a) {
            sendHtml(c.res, "Quenvia",
                     "<p>Это демонстрационный сайт сервиса. Войдите по ссылке из приложения на телевизоре "
                     "или подтвердите вход по коду.</p>"
                         + codeForm);
            return;
        }
        std::string body = "<p>Аккаунт " + htmlEscape(a->phone) + "</p><h2>Профили</h2><ul>";
        for (const auto &p : a->profiles)
            body += "<li>" + htmlEscape(p.name) + (p.isChild ? " (детский)" : "")
                    + "<form method=\"post\" action=\"/web/profiles/delete\" style=\"display:inline\">"
                      "<input type=\"hidden\" name=\"id\" value=\""
                    + p.id + "\"> <button>Удалить</button></form></li>";
        body += "</ul><form method=\"post\" action=\"/web/profiles\"><p>Новый профиль: <input name=\"name\"> "
                "<label><input type=\"checkbox\" name=\"child\" value=\"1\"> детский</label> "
                "<button>Добавить</button></p></form><p><a href=\"/web/subscription/\">Подписка</a></p>";
        sendHtml(c.res, "Управление профилями", body);
    });

    route("GET", "/web/code", [this, codeForm](Context &c) {
        const std::string code = c.query.get("code").value_or("");
        if (code.empty()) {
            sendHtml(c.res, "Вход на телевизоре", codeForm);
            return;
        }
        sendHtml(c.res, "Вход на телевизоре",
                 "<form method=\"post\" action=\"/web/code\"><p>Код: <b>" + htmlEscape(code)
                     + "</b><input type=\"hidden\" name=\"code\" value=\"" + htmlEscape(code)
                     + "\"></p><p>Войти как: <input name=\"phone\" value=\"" + kDemoPhone
                     + "\"></p><p><button>Подтвердить вход</button></p></form>");
    });

    route("POST", "/web/code", [this](Context &c) {
        const auto fields = formFields(c.req);
        const auto code = fields.find("code");
        const auto phone = fields.find("phone");
        std::string normalised;
        try {
            normalised = normalisePhone(phone == fields.end() ? kDemoPhone : phone->second);
        } catch (const HttpError &) {
        }
        if (code == fields.end() || normalised.empty() || !approve(trim(code->second), normalised)) {
            sendHtml(c.res, "Вход на телевизоре", "<p>Код не найден или устарел, либо нет такого аккаунта.</p>", 400);
            return;
        }
        sendHtml(c.res, "Вход на телевизоре", "<p>Готово. Вернитесь к телевизору.</p>");
    });

    route("GET", "/web/login/onetime", [this](Context &c) {
        const auto token = onetimeTokens.find(c.query.get("t").value_or(""));
        const std::string uid = lowerCase(c.query.get("uid").value_or(""));
        std::string go = c.query.get("go").value_or("/");
        // Only a path of this site: no other host, no scheme.
        const bool safe = !go.empty() && go.front() == '/' && go.rfind("//", 0) != 0
                          && std::all_of(go.begin(), go.end(), [](char ch) {
                                 return std::isalnum(static_cast<unsigned char>(ch)) || ch == '/' || ch == '-'
                                        || ch == '_';
                             });
        if (token == onetimeTokens.end() || token->second.expires <= now() || token->second.accountId != uid) {
            sendHtml(c.res, "Вход", "<p>Ссылка для входа недействительна или устарела.</p>", 403);
            return;
        }
        const std::string accountId = token->second.accountId;
        onetimeTokens.erase(token);
        const std::string cookie = randomToken(24);
        webSessions[cookie] = accountId;
        c.res.status = 303;
        c.res.set_header("Set-Cookie", "qsession=" + cookie + "; Path=/web; Secure; HttpOnly; SameSite=Strict");
        c.res.set_header("Location", "/web" + std::string(safe ? go : "/"));
    });

    route("GET", "/web/subscription", [this](Context &c) {
        Account *a = account(webAccount(c.req));
        if (!a) {
            sendHtml(c.res, "Подписка", "<p>Войдите по ссылке из приложения на телевизоре.</p>", 403);
            return;
        }
        const bool active = a->subscribed(demoOffer().uri);
        sendHtml(c.res, "Подписка",
                 "<p>" + htmlEscape(demoOffer().title) + ": " + (active ? "подключена" : "не подключена")
                     + "</p><form method=\"post\" action=\"/web/subscription\"><input type=\"hidden\" name=\"action\" "
                       "value=\""
                     + (active ? "cancel" : "subscribe") + "\"><button>"
                     + (active ? "Отключить" : "Подключить за 399 ₽ в месяц") + "</button></form>");
    });

    route("POST", "/web/subscription", [this](Context &c) {
        Account *a = account(webAccount(c.req));
        if (!a)
            throw HttpError(403, "sign in on the web site first");
        const auto fields = formFields(c.req);
        const auto action = fields.find("action");
        if (action == fields.end() || (action->second != "subscribe" && action->second != "cancel"))
            throw HttpError(400, "\"action\" must be subscribe or cancel");
        setSubscribed(*a, action->second == "subscribe");
        c.res.status = 303;
        c.res.set_header("Location", "/web/subscription/");
    });

    route("POST", "/web/profiles", [this](Context &c) {
        Account *a = account(webAccount(c.req));
        if (!a)
            throw HttpError(403, "sign in on the web site first");
        auto fields = formFields(c.req);
        const std::string name = trim(fields["name"]);
        if (name.empty() || name.size() > 64)
            throw HttpError(400, "a profile needs a name of up to 64 bytes");
        if (a->profiles.size() >= 5)
            throw HttpError(400, "an account has at most five profiles");
        a->profiles.push_back({randomUuid(), name, "avatar3", fields["child"] == "1", fields["child"] == "1" ? "PG" : "", ""});
        c.res.status = 303;
        c.res.set_header("Location", "/web");
    });

    route("POST", "/web/profiles/delete", [this](Context &c) {
        Account *a = account(webAccount(c.req));
        if (!a)
            throw HttpError(403, "sign in on the web site first");
        auto fields = formFields(c.req);
        const auto it = std::find_if(a->profiles.begin(), a->profiles.end(),
                                     [&](const Profile &p) { return p.id == lowerCase(fields["id"]); });
        if (it == a->profiles.end())
            throw HttpError(404, "no such profile");
        if (a->profiles.size() == 1)
            throw HttpError(400, "the last profile cannot be deleted");
        a->state.erase(it->id);
        a->profiles.erase(it);
        c.res.status = 303;
        c.res.set_header("Location", "/web");
    });
}

} // namespace devserver
