#pragma once
#include <string>
#include <utility>
#include <vector>

namespace devserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One answer a test puts in place of the server's own.
struct ScriptedAnswer {
    int status = 200;
    std::string body{};
    std::string contentType = "application/json";
    HeaderList headers{};
    int delayMs = 0;
    bool dropConnection = false; // close the connection without sending a byte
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
