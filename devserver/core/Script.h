#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A body sent while it is made, for answers no real server should give: `bytes` of `fill` in all
// (-1: without end), `pieceBytes` at a time with a pause of `pieceIntervalMs` before each piece;
// chunked, or with the Content-Length `bytes` when `declareLength` is set.
struct StreamedBody {
    long long bytes = -1;
    bool declareLength = false;
    std::size_t pieceBytes = 64 * 1024;
    int pieceIntervalMs = 0;
    char fill = ' ';
};

// One answer a test puts in place of the server's own.
struct ScriptedAnswer {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    HeaderList headers{};
    int delayMs = 0;
    bool dropConnection = false; // close the connection without sending a byte
    std::optional<StreamedBody> stream{}; // sent in place of `body`
};

// A request as it reached the server, for assertions.
struct ReceivedRequest {
    std::string method{};
    std::string target{}; // raw path + "?" + query, exactly as sent
    std::string path{};   // raw path, without the query
    std::string rawQuery{}; // raw query, without "?"
    HeaderList headers{};
    std::string header(const std::string &name) const; // case-insensitive, "" if none
    std::string body{};
};

} // namespace devserver
