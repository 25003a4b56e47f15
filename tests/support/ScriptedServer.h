#pragma once
#include <core/Script.h>

#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

namespace devserver {
class Server;
class DemoBackend;
} // namespace devserver

namespace quenvia::test {

using ScriptedAnswer = devserver::ScriptedAnswer;
using ReceivedRequest = devserver::ReceivedRequest;
using StreamedBody = devserver::StreamedBody;

// The local HTTPS peer for tests, in-process on its own threads: 127.0.0.1 on a free port with the test
// server certificate. Scripted answers match the path exactly (no query) and win over the demo back end;
// files under /media/ come from the generated media folder; without the back end, anything else
// unscripted answers 404 with a JSON error body.
class ScriptedServer {
public:
    explicit ScriptedServer(bool withDemoBackend = false);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    QString baseUrl() const; // "https://127.0.0.1:<port>/"
    quint16 port() const;

    // The path is matched as sent (percent-encoded) or decoded, without the query.
    void on(const std::string &method, const std::string &path, ScriptedAnswer answer); // every time
    // One answer per request in turn; the last one repeats.
    void onSequence(const std::string &method, const std::string &path, std::vector<ScriptedAnswer> answers);
    void clearScripts();

    // The requests that arrived, scripted or not, in order of arrival (the newest 10,000, or fewer once their
    // bodies pass 64 MiB).
    std::vector<ReceivedRequest> requests() const;
    void clearRequests();
    int count(const std::string &method, const std::string &path) const;

    devserver::Server &server() { return *m_server; }
    // The demo back end behind the scripts (null without one): its clock, token lifetime, login codes,
    // device-code approval, subscriptions and ready-made tokens, for tests.
    devserver::DemoBackend *demo() { return m_demo.get(); }

private:
    std::unique_ptr<devserver::DemoBackend> m_demo;
    std::unique_ptr<devserver::Server> m_server;
};

} // namespace quenvia::test
