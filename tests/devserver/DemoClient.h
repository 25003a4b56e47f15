/*
 * Sends requests to a ScriptedServer on the loopback address and returns each answer as a
 * DemoReply. DemoClient keeps one bearer token and adds it to each request until setToken() or
 * anonymous() replaces it. ManualClock and jwtClaims() serve the tests that move time or look
 * inside a token.
 */
#pragma once
// A plain HTTPS client for the demo back end's tests: real TLS with the test CA, JSON in and out.
#include "ScriptedServer.h"
#include "TestPaths.h"

#include <demo/Util.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <string>

namespace quenvia::test {

struct DemoReply {
    // Stays 0 when no HTTP answer came back, for example after a failed TLS handshake.
    int status = 0;
    std::string body;
    httplib::Headers headers;
    // A body that is not JSON, an empty one included, gives a discarded value instead of an
    // exception, so is_object() is then false.
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
    std::string header(const std::string &name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class DemoClient {
public:
    explicit DemoClient(const ScriptedServer &server)
        : m_client("127.0.0.1", server.port())
    {
        m_client.set_ca_cert_path(caCertificatePath().toStdString().c_str());
        m_client.enable_server_certificate_verification(true);
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
    }

    void setToken(const std::string &token) { m_token = token; }

    DemoReply send(const std::string &method, const std::string &target, const std::string &body = {},
                   const std::string &contentType = "application/json")
    {
        httplib::Request req;
        req.method = method;
        req.path = target;
        if (!m_token.empty())
            req.headers.emplace("Authorization", "Bearer " + m_token);
        req.headers.emplace("Accept", "application/json");
        if (!body.empty()) {
            req.body = body;
            req.headers.emplace("Content-Type", contentType);
        }
        DemoReply reply;
        if (const auto res = m_client.send(req)) {
            reply.status = res->status;
            reply.body = res->body;
            reply.headers = res->headers;
        }
        return reply;
    }
    DemoReply get(const std::string &target) { return send("GET", target); }
    DemoReply post(const std::string &target, const nlohmann::json &body)
    {
        // A null body, which is what nullptr becomes, is sent as no body at all, and send() then
        // leaves Content-Type out too.
        return send("POST", target, body.is_null() ? std::string() : body.dump());
    }

    // A device description as the app sends it.
    static nlohmann::json device(const std::string &uniqueId = "3F2504E0-4F89-41D3-9A0C-0305E82C3301")
    {
        return {{"uniqueId", uniqueId}, {"deviceType", "AppleTV"}, {"name", "Гостиная"}, {"model", "AppleTV14,1"},
                {"manufacturer", "Apple"},  {"osName", "tvOS"},       {"osVersion", "17.2"}, {"appVersion", "1.0.0"}};
    }

    // Signs in anonymously and keeps the access token.
    nlohmann::json anonymous()
    {
        // An object without accessToken clears the stored token; an answer that is no object
        // leaves the old one in place.
        const auto answer = post("/v1/auth/anonymous", device()).json();
        if (answer.is_object())
            setToken(answer.value("accessToken", ""));
        return answer;
    }

private:
    httplib::SSLClient m_client;
    std::string m_token;
};

// A clock the test moves by hand, for the back end's setClock().
struct ManualClock {
    std::atomic<long long> ms{std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count()};
    devserver::Clock clock()
    {
        // Reads ms at each call, so advance() shows at once. It holds a pointer to this object,
        // which must stay alive while the function may be called.
        return [this] { return devserver::TimePoint(std::chrono::milliseconds(ms.load())); };
    }
    void advance(std::chrono::milliseconds d) { ms += d.count(); }
    void set(devserver::TimePoint t)
    {
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    }
};

// The claims of a JWT's payload.
inline nlohmann::json jwtClaims(const std::string &token)
{
    const auto first = token.find('.');
    const auto second = token.find('.', first + 1);
    // Takes the text between the two dots; the signature after the second is not checked here.
    std::string payload = token.substr(first + 1, second - first - 1);
    for (auto &c : payload)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    // Base64url drops the padding, so it is put back to a multiple of four.
    while (payload.size() % 4)
        payload += '=';
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : payload) {
        if (c == '=')
            break;
        // Each character adds 6 bits and a byte leaves once 8 are there. "TQ==" gives 19 and 16,
        // so buffer is 1232 with 12 bits; shifting by 4 yields 77, "M".
        buffer = (buffer << 6) | static_cast<unsigned>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return nlohmann::json::parse(bytes, nullptr, false);
}

} // namespace quenvia::test
