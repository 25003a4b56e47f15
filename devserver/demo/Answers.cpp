/*
 * Converts between HTTP messages and plain values for the route handlers: form bodies and paths
 * come in as maps and lists, JSON goes out with a status.
 */
#include "demo/Answers.h"

#include "core/Http.h"

#include <httplib.h>

namespace devserver {

long long epochSeconds(TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

void sendJson(httplib::Response &res, const Json &body, int status)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendNoContent(httplib::Response &res)
{
    res.status = 204;
    res.body.clear();
}

std::map<std::string, std::string> formFields(const httplib::Request &req)
{
    std::map<std::string, std::string> fields;
    for (const auto &pair : split(req.body, '&')) {
        const auto eq = pair.find('=');
        // Decoding after the split keeps an encoded "&" or "=" inside its value. Pairs without "="
        // are dropped, and a repeated name keeps its last value.
        if (eq != std::string::npos)
            fields[percentDecode(pair.substr(0, eq), true)] = percentDecode(pair.substr(eq + 1), true);
    }
    return fields;
}

std::vector<std::string> pathSegments(const std::string &path)
{
    std::vector<std::string> segments;
    for (const auto &part : split(path, '/'))
        if (!part.empty())
            segments.push_back(part);
    return segments;
}

} // namespace devserver
