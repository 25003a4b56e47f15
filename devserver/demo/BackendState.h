#pragma once
// What the demo back end keeps while it runs: accounts, sessions and the codes and tokens in flight.
#include "demo/Accounts.h"

#include <map>
#include <string>

namespace devserver {

struct Session {
    std::string id;
    std::string accountId; // empty: anonymous
    std::string profileId;
    std::string deviceUniqueId;
    std::string refreshToken;
    TimePoint refreshExpires;
    int generation = 0;
};

struct DeviceCode {
    std::string code;
    Json device;
    TimePoint expires;
    std::string approvedAccountId;
};

struct PhoneCode {
    std::string code;
    TimePoint expires;
    int attempts = 0;
};

struct OnetimeToken {
    std::string accountId;
    TimePoint expires;
};

// Who sends a request, from its bearer token.
struct Caller {
    Session *session = nullptr;
    Account *account = nullptr; // null: anonymous
    std::string profileId;      // the token's profile
    bool subscribed = false;
};

struct BackendState {
    std::map<std::string, Account> accounts;
    std::map<std::string, Session> sessions;
    std::map<std::string, std::string> refreshTokens; // token -> session id
    std::map<std::string, DeviceCode> deviceCodes;
    std::map<std::string, PhoneCode> phoneCodes;
    std::map<std::string, OnetimeToken> onetimeTokens;
    std::map<std::string, std::string> webSessions; // cookie -> account id
    Json complaints = Json::array();
    int deviceNumber = 0;
};

} // namespace devserver
