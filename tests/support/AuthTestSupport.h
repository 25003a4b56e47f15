#pragma once
#include "ApiTestSupport.h"
#include "ScriptedServer.h"
#include "TestPaths.h"
#include "TokenBackend.h"

#include "api/ApiError.h"
#include "api/BaseApiClient.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace quenvia::test {

// The answer of GET /v1/probe.
struct Probe
{
    bool ok = false;
    bool operator==(const Probe &) const = default;
    static constexpr auto wireFields() { return std::tuple{wire::field("ok", &Probe::ok)}; }
};

struct ProbeOutcome
{
    bool ok = false;
    std::optional<ApiError::Kind> error;
    std::optional<int> status;
};

// One GET /v1/probe through a REST client on the shared session.
QCoro::Task<ProbeOutcome> probe();

// A scripted server with the token back end, and the REST clients pointed at it.
struct Peer
{
    Peer();
    ScriptedServer server;
    TokenBackend backend;

    // The bearer tokens of the requests to `path`, in arrival order ("" for none).
    QStringList bearers(const std::string &path) const;
};

// A first start: no pair in the keychain or the caches, no settings, the
// token session's default time-out. The TLS trust of the test CA is added.
void startFresh();

// Keeps the log lines written while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // No captured line holds the text.
    bool neverMentions(const QString &text) const;
};

} // namespace quenvia::test
