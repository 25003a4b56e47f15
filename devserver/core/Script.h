#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A body sent while it is made, for answers no real server should give: `head` first, then `bytes` of
// `fill` in all (-1: without end), `chunkBytes` at a time with a pause of `chunkIntervalMs` before each
// chunk; chunked, or with the Content-Length `head` + `bytes` when `declareLength` is set. With `repeat`
// set, every chunk is that text instead (the last one cut to `bytes`), e.g. endless blocks of an encoding.
struct StreamedBody {
    long long bytes = -1;
    bool declareLength = false;
    std::size_t chunkBytes = 64 * 1024;
    int chunkIntervalMs = 0;
    char fill = ' ';
    std::string head{};
    std::string repeat{};

    // A gzip member without end (send it with "Content-Encoding: gzip"): the header, then stored deflate
    // blocks of 64 KiB, none of them the last. Stored blocks keep the ratio at one, so a decoder's
    // archive-bomb check never fires.
    static StreamedBody endlessGzip()
    {
        StreamedBody body;
        body.head = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
        constexpr unsigned length = 0xffff;
        body.repeat = {'\0', char(length & 0xff), char(length >> 8), char(~length & 0xff), char((~length >> 8) & 0xff)};
        body.repeat.append(length, 'x');
        return body;
    }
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
