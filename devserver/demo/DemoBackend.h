#pragma once
#include "demo/Accounts.h"
#include "demo/Catalogue.h"
#include "demo/LiveTv.h"

#include <functional>
#include <memory>
#include <mutex>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

struct DemoOptions {
    std::string fixturesDir; // empty: the tables in the source tree
    std::string mediaDir;
    std::string baseUrl = "https://127.0.0.1:8443/";
    int accessTokenSeconds = 3600;
    int refreshTokenSeconds = 30 * 24 * 3600;
    int deviceCodeSeconds = 300;
    std::string fixedPhoneCode; // empty: a random code for every request
    std::string stateFile;      // empty: state lives in memory only
    Clock clock;                // empty: the system clock
    std::function<void(const std::string &)> say; // console lines for the developer; empty: standard output
};

struct TokenPair {
    std::string accessToken, refreshToken;
};

// The whole service API, its web pages and live TV on top of the demo catalogue, with per-account state.
class DemoBackend {
public:
    static constexpr const char *kDemoPhone = "+79000000000";
    static constexpr const char *kPremiumPhone = "+79000000001";
    static constexpr const char *kAnonymousSub = "00000000-0000-0000-0000-000000000000";

    explicit DemoBackend(DemoOptions options);
    ~DemoBackend();

    void handle(const httplib::Request &req, httplib::Response &res);

    void setBaseUrl(const std::string &baseUrl);
    void setClock(Clock clock);
    void setAccessTokenSeconds(int seconds);
    TimePoint now() const;

    // Console commands ("help" lists them); the answer is the text to show.
    std::string command(const std::string &line);

    // For tests and the console.
    std::optional<std::string> phoneCode(const std::string &phone) const;
    std::vector<std::string> pendingDeviceCodes() const;
    bool approveDeviceCode(const std::string &code, const std::string &phone = kDemoPhone);
    void setSubscribed(const std::string &phone, bool subscribed);
    TokenPair signIn(const std::string &phone, const std::string &profileId = {});
    TokenPair anonymousTokens();
    Json complaints() const;
    std::string accountIdOf(const std::string &phone) const;
    std::string profileIdOf(const std::string &phone, const std::string &name) const;
    const Catalogue &catalogue() const { return *m_catalogue; }
    const LiveTv &liveTv() const { return *m_live; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<LiveTv> m_live;
};

} // namespace devserver
