#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace devserver {

using Json = nlohmann::ordered_json;
using TimePoint = std::chrono::system_clock::time_point;
// The back end's notion of now; tests put a clock of their own in.
using Clock = std::function<TimePoint()>;

// An answer other than success, thrown by a handler and sent as a JSON error body.
struct HttpError : std::runtime_error {
    HttpError(int status, const std::string &message)
        : std::runtime_error(message)
        , status(status)
    {
    }
    int status;
};

// A stable UUID (lower case) derived from a catalogue key, so ids survive restarts.
std::string uuidFromKey(const std::string &key);
std::string randomUuid();
// Random bytes as base64url text.
std::string randomToken(size_t bytes);
// n random decimal digits.
std::string randomDigits(int n);
bool isUuid(const std::string &text);
std::string lowerCase(std::string text);

// The API's fixed date form, yyyy-MM-ddTHH:mm:ss.SSSZ in UTC.
std::string isoDate(TimePoint time);
// ISO 8601 date-time (with or without fraction, "Z" or an offset), "yyyy-MM-dd", or seconds since 1970.
std::optional<TimePoint> parseDate(const std::string &text);

std::string base64UrlEncode(const std::string &bytes);
std::optional<std::string> base64UrlDecode(const std::string &text);

std::vector<std::string> split(const std::string &text, char separator);
std::string trim(const std::string &text);
std::string htmlEscape(const std::string &text);

// Data rows of a tab-separated table: comments (#) and empty lines left out; cells padded to `columns`.
std::vector<std::vector<std::string>> readTable(const std::string &path, size_t columns);

} // namespace devserver
