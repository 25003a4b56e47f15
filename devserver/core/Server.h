#pragma once
#include "core/Script.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace devserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0: any free port
    std::string certPath;
    std::string keyPath;
    std::string mediaDir; // served under /media/
    int keepAliveSeconds = 5;
    bool log = false; // one line per request on standard error
    // Keep the requests for requests() and count() (tests); the newest ones only, see Server.
    bool recordRequests = false;
    size_t maxBodyBytes = 16 * 1024 * 1024; // a request body past it, declared or chunked, gets 413
    size_t maxHeaderLines = 256; // a request head with more header lines gets 431 (one bound per process)
    // Scripted delays and streamed answers hold a worker each; keep enough of them for parallel requests.
    int workers = 64;
    // A connection is shut when it has not sent a whole request head this long after it opened or after its
    // last answer (longer than the keep-alive time, which httplib ends by itself).
    int headTimeoutSeconds = 10;
    // More connections from one address are shut, newest first: the app with its player and pictures uses
    // about 20 at most, and the rest of the workers stay free for other clients.
    int maxConnectionsPerAddress = 24;
};

// What the back end behind the scripting answers; set before start().
using RequestHandler = std::function<void(const httplib::Request &, httplib::Response &)>;

// HTTPS on loopback with per-route scripted answers, a request record and
// media files. The listener and its workers run on threads of their own.
// The record, when on, keeps the newest requests up to recordMaxRequests or recordMaxBodyBytes of bodies,
// whichever comes first, so a long run or large uploads cannot grow it without end.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Returns once the listener accepts connections; throws std::runtime_error when the certificate or
    // the port is unusable. stop() may come at any moment after, and again.
    void start();
    void stop();
    int port() const { return m_port; }
    const ServerOptions &options() const { return m_options; }

    void setBackend(RequestHandler handler) { m_backend = std::move(handler); }

    void on(const std::string &method, const std::string &path, ScriptedAnswer answer);
    void onSequence(const std::string &method, const std::string &path, std::vector<ScriptedAnswer> answers);
    void clearScripts();

    std::vector<ReceivedRequest> requests() const;
    void clearRequests();
    int count(const std::string &method, const std::string &path) const;

    static constexpr size_t recordMaxRequests = 10000;
    static constexpr size_t recordMaxBodyBytes = 64 * 1024 * 1024;

    // Waits for `ms` unless the server stops first; false when it stopped.
    bool sleepFor(int ms);

private:
    struct Sequence {
        std::vector<ScriptedAnswer> answers;
        size_t next = 0;
    };

    void handle(const httplib::Request &req, httplib::Response &res);
    // 0 once the body is read, else the status to answer with.
    int readBody(const httplib::Request &req, const httplib::Response &res, const httplib::ContentReader &reader) const;
    void record(ReceivedRequest request);
    std::optional<ScriptedAnswer> scriptedFor(const ReceivedRequest &request, const std::string &decodedPath);
    void stream(httplib::Response &res, const StreamedBody &body, const std::string &contentType);
    void answerDefault(const httplib::Request &req, httplib::Response &res);
    void dropConnection(const httplib::Request &req);
    void shutdownClientSockets();
    void connectionEvent(const httplib::Request &req, bool headDone);
    void guardConnections();

    using ConnectionKey = std::pair<std::string, int>; // peer address and port
    struct Connection {
        std::chrono::steady_clock::time_point opened;
        std::chrono::steady_clock::time_point since; // opened, head done or last answer sent
        bool inRequest = false;                       // head read, answer not yet out
        bool cut = false;
    };

    ServerOptions m_options;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_listener;
    std::thread m_guard;
    std::mutex m_connectionMutex;
    std::map<ConnectionKey, Connection> m_connections;
    int m_port = 0;
    RequestHandler m_backend;

    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Sequence> m_scripts;
    std::deque<ReceivedRequest> m_requests;
    size_t m_recordBodyBytes = 0;

    std::mutex m_stopMutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::condition_variable m_listenerEnded;
    std::atomic<bool> m_listenerDone{false};
};

} // namespace devserver
