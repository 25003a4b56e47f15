#pragma once
// The demo web site's pages: their HTML, apart from what the routes decide.
#include "demo/Accounts.h"

#include <string>

namespace httplib {
struct Response;
}

namespace devserver {

// Answers with a whole page: the title as its heading, `body` under it; never cached.
void sendPage(httplib::Response &res, const std::string &title, const std::string &body, int status = 200);

namespace pages {

// The titles of the pages.
inline constexpr const char *kSite = "Quenvia";
inline constexpr const char *kProfiles = "Управление профилями";
inline constexpr const char *kTvSignIn = "Вход на телевизоре";
inline constexpr const char *kSignIn = "Вход";
inline constexpr const char *kSubscription = "Подписка";

// One paragraph of plain text.
std::string paragraph(const std::string &text);
// The form that asks for the code the TV shows.
std::string codeEntryForm();
// The start page of a visitor not signed in.
std::string welcome();
// The account's profiles, with a delete button each and the form for a new one.
std::string profiles(const Account &account);
// Confirming a TV's code for an account, the demo account's phone filled in.
std::string codeConfirmForm(const std::string &code, const std::string &phone);
// The offer and whether the account has it, with the button that changes that.
std::string subscription(const std::string &offerTitle, bool active);

} // namespace pages

} // namespace devserver
