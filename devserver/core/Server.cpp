#include "core/Server.h"

#include "core/HeadLimit.h"
#include "core/Http.h"

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <set>
#include <stdexcept>
#include <sys/socket.h>

namespace devserver {

namespace {

std::string lower(std::string text)
{
    for (auto &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string addressOf(const sockaddr_storage &address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr, text, sizeof text);
    return text;
}

int portOf(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    return -1;
}

// Calls `visit(fd, peerAddress, peerPort)` for every TCP socket of this process whose local port is `localPort`
// and that has a peer (the accepted connections of a listener on that port).
template<typename Visit>
void forEachAcceptedSocket(int localPort, Visit visit)
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception &) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) != 0)
            continue;
        if (portOf(local) != localPort)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
            continue;
        visit(fd, addressOf(peer), portOf(peer));
    }
}

// Names httplib adds to the request's headers itself.
bool isPseudoHeader(const std::string &name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

bool hasControlCharacter(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

} // namespace

std::string ReceivedRequest::header(const std::string &name) const
{
    const std::string wanted = lower(name);
    for (const auto &[key, value] : headers)
        if (lower(key) == wanted)
            return value;
    return {};
}

Server::Server(ServerOptions options)
    : m_options(std::move(options))
{
}

Server::~Server() { stop(); }

void Server::start()
{
    // A peer that hangs up mid-answer must not end the process through SIGPIPE (OpenSSL writes with write()).
    std::signal(SIGPIPE, SIG_IGN);
    m_server = std::make_unique<httplib::SSLServer>(m_options.certPath.c_str(), m_options.keyPath.c_str());
    if (!m_server->is_valid())
        throw std::runtime_error("devserver: cannot use the certificate " + m_options.certPath + " and key "
                                 + m_options.keyPath);
    // Scripted delays hold a worker each; keep enough of them for parallel requests.
    m_server->new_task_queue = [workers = m_options.workers] { return new httplib::ThreadPool(workers); };
    m_server->set_tcp_nodelay(true); // no Nagle stall between a response's header and body writes
    m_server->set_keep_alive_timeout(m_options.keepAliveSeconds);
    m_server->set_keep_alive_max_count(100);
    m_server->set_payload_max_length(m_options.maxBodyBytes); // declared lengths; chunked ones in readBody()

    auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); };
    auto withBody = [this](const httplib::Request &req, httplib::Response &res,
                           const httplib::ContentReader &reader) {
        if (const int status = readBody(req, res, reader)) {
            sendError(res, status, status == 413 ? "request body too large" : "unreadable request body");
            res.set_header("Connection", "close"); // the rest of the body is never read
            return;
        }
        handle(req, res);
    };
    // A chunked body on any other method (PRI) httplib would read whole before looking for a handler.
    m_server->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        connectionEvent(req, true);
        static const std::set<std::string> readByUs = {"POST", "PUT", "PATCH", "DELETE"};
        if (readByUs.count(req.method) || !req.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, 411, "a body needs a Content-Length");
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Any path, line breaks included (".*" stops at one), so that the checks in handle() see every request.
    for (const char *pattern : {R"([\s\S]*)"}) {
        m_server->Get(pattern, handler);
        m_server->Post(pattern, withBody);
        m_server->Put(pattern, withBody);
        m_server->Patch(pattern, withBody);
        m_server->Delete(pattern, withBody);
        m_server->Options(pattern, handler);
    }
    m_server->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            if (ep)
                std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "devserver: handler failed: %s\n", what.c_str());
        sendError(res, 500, "internal error");
    });
    headLimit::setMaxHeaderLines(m_options.maxHeaderLines);
    m_server->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
        return headLimit::answerTooManyHeaders(res) ? httplib::Server::HandlerResponse::Handled
                                                    : httplib::Server::HandlerResponse::Unhandled;
    }));
    // Called once an answer is out: the connection's next head is due from now.
    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        headLimit::requestAnswered();
        connectionEvent(req, false);
        if (!m_options.log)
            return;
        // The path only: queries may carry codes and tokens.
        const auto query = req.target.find('?');
        std::fprintf(stderr, "devserver: %s %s -> %d\n", req.method.c_str(), req.target.substr(0, query).c_str(),
                     res.status);
    });

    if (m_options.port == 0) {
        m_port = m_server->bind_to_any_port(m_options.host);
        if (m_port <= 0)
            throw std::runtime_error("devserver: cannot bind to " + m_options.host);
    } else {
        if (!m_server->bind_to_port(m_options.host, m_options.port))
            throw std::runtime_error("devserver: cannot bind to " + m_options.host + ":"
                                     + std::to_string(m_options.port));
        m_port = m_options.port;
    }
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = false;
    }
    m_listenerDone = false;
    m_listener = std::thread([this] {
        m_server->listen_after_bind();
        {
            std::lock_guard lock(m_stopMutex);
            m_listenerDone = true;
        }
        m_listenerEnded.notify_all();
    });
    m_guard = std::thread([this] { guardConnections(); });
    // httplib's stop() does nothing until the listener runs, and join() would then wait for ever:
    // return only once it accepts, or once it gave up.
    while (!m_server->is_running() && !m_listenerDone)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (m_listenerDone) {
        {
            std::lock_guard lock(m_stopMutex);
            m_stopping = true;
        }
        m_stopped.notify_all();
        m_guard.join();
        m_listener.join();
        m_server.reset();
        throw std::runtime_error("devserver: cannot listen on " + m_options.host + ":" + std::to_string(m_port));
    }
}

void Server::stop()
{
    if (!m_server)
        return;
    if (!m_listener.joinable()) { // start() failed before the listener ran
        m_server.reset();
        return;
    }
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    m_server->stop();
    // Idle keep-alive connections would otherwise hold the workers until their time-out; one accepted
    // just before the listener closed may not have been seen yet, so repeat until the workers are done.
    for (;;) {
        shutdownClientSockets();
        std::unique_lock lock(m_stopMutex);
        if (m_listenerEnded.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_listenerDone.load(); }))
            break;
    }
    if (m_listener.joinable())
        m_listener.join();
    if (m_guard.joinable())
        m_guard.join();
    m_server.reset();
    m_connections.clear();
}

void Server::connectionEvent(const httplib::Request &req, bool headDone)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_connectionMutex);
    // The guard may not have seen the connection yet; it drops the entry once the socket is gone.
    auto &connection = m_connections.try_emplace({req.remote_addr, req.remote_port}, Connection{now, now}).first->second;
    connection.inRequest = headDone;
    connection.since = now;
}

void Server::guardConnections()
{
    // httplib gives every connection a worker and times out single reads only, so a client dripping a header
    // line now and then, or opening many connections, would hold the workers for ever. Every 100 ms: a
    // connection that has not finished its head within headTimeoutSeconds of its opening or its last answer,
    // and the newest connections of an address past maxConnectionsPerAddress, are shut down.
    using Clock = std::chrono::steady_clock;
    const auto headTimeout = std::chrono::seconds(m_options.headTimeoutSeconds);
    while (sleepFor(100)) {
        std::set<ConnectionKey> seen, cut;
        std::map<std::string, std::vector<std::pair<Clock::time_point, ConnectionKey>>> byAddress;
        const auto now = Clock::now();
        {
            std::lock_guard lock(m_connectionMutex);
            forEachAcceptedSocket(m_port, [&](int, const std::string &address, int port) {
                const ConnectionKey key{address, port};
                seen.insert(key);
                auto [it, added] = m_connections.try_emplace(key, Connection{now, now, false, false});
                Connection &connection = it->second;
                if (connection.cut)
                    return;
                if (!connection.inRequest && now - connection.since > headTimeout)
                    cut.insert(key);
                else
                    byAddress[address].emplace_back(connection.opened, key);
            });
            std::erase_if(m_connections, [&](const auto &entry) { return !seen.count(entry.first); });
            for (auto &[address, connections] : byAddress) {
                if (connections.size() <= size_t(m_options.maxConnectionsPerAddress))
                    continue;
                std::sort(connections.begin(), connections.end());
                for (size_t i = size_t(m_options.maxConnectionsPerAddress); i < connections.size(); ++i)
                    cut.insert(connections[i].second);
            }
            for (const auto &key : cut)
                m_connections[key].cut = true;
        }
        if (cut.empty())
            continue;
        // Looked up again by address and port, so that a descriptor reused meanwhile is left alone.
        forEachAcceptedSocket(m_port, [&](int fd, const std::string &address, int port) {
            if (cut.count({address, port}))
                ::shutdown(fd, SHUT_RDWR);
        });
    }
}

bool Server::sleepFor(int ms)
{
    std::unique_lock lock(m_stopMutex);
    return !m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void Server::on(const std::string &method, const std::string &path, ScriptedAnswer answer)
{
    onSequence(method, path, {std::move(answer)});
}

void Server::onSequence(const std::string &method, const std::string &path, std::vector<ScriptedAnswer> answers)
{
    std::lock_guard lock(m_mutex);
    if (answers.empty())
        m_scripts.erase({method, path});
    else
        m_scripts[{method, path}] = Sequence{std::move(answers), 0};
}

void Server::clearScripts()
{
    std::lock_guard lock(m_mutex);
    m_scripts.clear();
}

std::vector<ReceivedRequest> Server::requests() const
{
    std::lock_guard lock(m_mutex);
    return {m_requests.begin(), m_requests.end()};
}

void Server::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_recordBodyBytes = 0;
}

void Server::record(ReceivedRequest request)
{
    if (!m_options.recordRequests)
        return;
    std::lock_guard lock(m_mutex);
    m_recordBodyBytes += request.body.size();
    m_requests.push_back(std::move(request));
    while (m_requests.size() > 1
           && (m_requests.size() > recordMaxRequests || m_recordBodyBytes > recordMaxBodyBytes)) {
        m_recordBodyBytes -= m_requests.front().body.size();
        m_requests.pop_front();
    }
}

int Server::readBody(const httplib::Request &req, const httplib::Response &res,
                     const httplib::ContentReader &reader) const
{
    // httplib checks a declared length against its limit but reads a chunked body whole; this reader
    // stops at the same limit either way. The body goes where httplib's own reader would put it.
    auto &request = const_cast<httplib::Request &>(req);
    size_t total = 0;
    bool tooLarge = false;
    auto append = [&](std::string &to, const char *data, size_t length) {
        if (length > m_options.maxBodyBytes - total) {
            tooLarge = true;
            return false;
        }
        total += length;
        to.append(data, length);
        return true;
    };
    bool read = false;
    if (req.is_multipart_form_data()) {
        auto part = request.files.end();
        read = reader(
            [&](const httplib::MultipartFormData &file) {
                part = request.files.emplace(file.name, file);
                return true;
            },
            [&](const char *data, size_t length) {
                return part != request.files.end() && append(part->second.content, data, length);
            });
    } else {
        read = reader([&](const char *data, size_t length) { return append(request.body, data, length); });
    }
    if (tooLarge || res.status == 413) // httplib sets 413 itself for a declared length past its limit
        return 413;
    return read ? 0 : 400;
}

int Server::count(const std::string &method, const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto &request : m_requests)
        if (request.method == method && (request.path == path || percentDecode(request.path) == path))
            ++n;
    return n;
}

std::optional<ScriptedAnswer> Server::scriptedFor(const ReceivedRequest &request, const std::string &decodedPath)
{
    std::lock_guard lock(m_mutex);
    auto it = m_scripts.find({request.method, request.path});
    if (it == m_scripts.end())
        it = m_scripts.find({request.method, decodedPath});
    if (it == m_scripts.end())
        return std::nullopt;
    Sequence &sequence = it->second;
    const size_t index = std::min(sequence.next, sequence.answers.size() - 1);
    if (sequence.next < sequence.answers.size())
        ++sequence.next;
    return sequence.answers[index];
}

void Server::handle(const httplib::Request &req, httplib::Response &res)
{
    ReceivedRequest request;
    request.method = req.method;
    request.target = req.target;
    const auto query = req.target.find('?');
    request.path = req.target.substr(0, query);
    request.rawQuery = query == std::string::npos ? std::string() : req.target.substr(query + 1);
    for (const auto &[name, value] : req.headers)
        if (!isPseudoHeader(name))
            request.headers.emplace_back(name, value);
    request.body = req.body;
    const std::string decodedPath = percentDecode(request.path);
    record(request);
    // httplib compresses text and JSON answers whenever the client accepts it, brotli at its best quality:
    // tens of milliseconds per 20 KB answer, for nothing on loopback. Answers go out as made. The request
    // object is httplib's own, non-const; only the handler's view of it is const.
    const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");

    // The file system and the type lookup would read such a path differently ("a.ts%00.html" is the file
    // a.ts served as HTML); no name the server holds has one.
    if (hasControlCharacter(decodedPath)) {
        sendError(res, 400, "control character in path");
        return;
    }

    if (const auto answer = scriptedFor(request, decodedPath)) {
        if (answer->delayMs > 0 && !sleepFor(answer->delayMs)) {
            dropConnection(req);
            return;
        }
        if (answer->dropConnection) {
            dropConnection(req);
            return;
        }
        res.status = answer->status;
        for (const auto &[name, value] : answer->headers)
            res.set_header(name, value);
        if (answer->stream) {
            stream(res, *answer->stream, answer->contentType);
            return;
        }
        res.body = answer->body;
        if (!answer->contentType.empty())
            res.set_header("Content-Type", answer->contentType);
        return;
    }
    answerDefault(req, res);
}

void Server::stream(httplib::Response &res, const StreamedBody &body, const std::string &contentType)
{
    // Each chunk goes out after its pause; a stop, or a client that hung up, ends the answer.
    auto written = std::make_shared<size_t>(0);
    auto headSent = std::make_shared<bool>(body.head.empty());
    auto chunk = [this, body, written, headSent](httplib::DataSink &sink) {
        if (!*headSent) {
            *headSent = true;
            if (!sink.write(body.head.data(), body.head.size()))
                return false;
        }
        if (body.chunkIntervalMs > 0 && !sleepFor(body.chunkIntervalMs))
            return false;
        size_t size = body.repeat.empty() ? body.chunkBytes : body.repeat.size();
        if (body.bytes >= 0) {
            const size_t left = static_cast<size_t>(body.bytes) - *written;
            if (left == 0) {
                sink.done();
                return true;
            }
            size = std::min(size, left);
        }
        const std::string bytes = body.repeat.empty() ? std::string(size, body.fill) : body.repeat.substr(0, size);
        *written += size;
        return sink.write(bytes.data(), bytes.size());
    };
    const std::string type = contentType.empty() ? "application/octet-stream" : contentType;
    if (body.declareLength && body.bytes >= 0)
        res.set_content_provider(body.head.size() + static_cast<size_t>(body.bytes), type,
                                 [chunk](size_t, size_t, httplib::DataSink &sink) { return chunk(sink); });
    else
        res.set_chunked_content_provider(type, [chunk](size_t, httplib::DataSink &sink) { return chunk(sink); });
}

void Server::answerDefault(const httplib::Request &req, httplib::Response &res)
{
    const std::string mediaPrefix = "/media/";
    if ((req.method == "GET" || req.method == "HEAD") && req.path.rfind(mediaPrefix, 0) == 0
        && serveFile(res, m_options.mediaDir, req.path.substr(mediaPrefix.size())))
        return;
    if (m_backend) {
        m_backend(req, res);
        return;
    }
    sendError(res, 404, "no such resource");
}

void Server::dropConnection(const httplib::Request &req)
{
    forEachAcceptedSocket(req.local_port, [&](int fd, const std::string &, int peerPort) {
        if (peerPort == req.remote_port)
            ::shutdown(fd, SHUT_RDWR);
    });
}

void Server::shutdownClientSockets()
{
    forEachAcceptedSocket(m_port, [](int fd, const std::string &, int) { ::shutdown(fd, SHUT_RDWR); });
}

} // namespace devserver
