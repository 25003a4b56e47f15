/*
 * Helpers for building HTTP answers: JSON errors, files read from disk, and decoding of URL text.
 * Error bodies take their wording from the status table, and served files take their content type
 * from the extension table. No function keeps state between calls apart from constant lookup
 * tables, built on first use.
 */
#include "core/Http.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace devserver {

std::string mimeTypeFor(const std::string &fileName)
{
    static const std::map<std::string, std::string> types = {
        {".m3u8", "application/vnd.apple.mpegurl"},
        {".ts", "video/mp2t"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".webp", "image/webp"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".html", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // The last dot counts and stays in the extension, as in the table's keys: "a.b.JPG" gives
    // ".JPG", then ".jpg".
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = fileName.substr(dot);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (auto &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = types.find(ext);
    return it == types.end() ? std::string() : it->second;
}

std::string reasonPhrase(int status)
{
    static const std::map<int, std::string> phrases = {
        {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
        {405, "Method Not Allowed"}, {409, "Conflict"}, {410, "Gone"}, {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"}, {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
        {500, "Internal Server Error"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
    };
    const auto it = phrases.find(status);
    return it == phrases.end() ? "Error" : it->second;
}

void sendError(httplib::Response &res, int status, const std::string &message)
{
    res.status = status;
    // The ordered variant keeps insertion order, so "error" comes before "message". dump() throws
    // on invalid UTF-8, so the message must be valid UTF-8.
    nlohmann::ordered_json body;
    body["error"] = reasonPhrase(status);
    body["message"] = message;
    res.set_content(body.dump(), "application/json");
}

// Every refusal returns before res is touched, so the caller can still fill in another answer.
bool serveFile(httplib::Response &res, const std::string &root, const std::string &relative)
{
    namespace fs = std::filesystem;
    if (root.empty() || relative.empty() || relative.front() == '/')
        return false;
    const fs::path rel(relative);
    // The check is per path component, so "a..b" passes but "a/../b" does not; a trailing slash
    // yields an empty last component and is refused too.
    for (const auto &part : rel)
        if (part == ".." || part == "." || part.empty())
            return false;
    // With an error code, a failing lookup gives false instead of throwing.
    std::error_code ec;
    const fs::path file = fs::path(root) / rel;
    if (!fs::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    std::string type = mimeTypeFor(file.filename().string());
    res.status = 200;
    res.set_content(content.str(), type.empty() ? "application/octet-stream" : type);
    return true;
}

std::string percentDecode(const std::string &text, bool plusIsSpace)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An incomplete or non-hex escape is kept literally: "%4" and "%zz" come out unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, a slash. Output is not decoded again, so "%2541"
                // becomes "%41", and "%2B" stays a plus even with plusIsSpace.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

} // namespace devserver
