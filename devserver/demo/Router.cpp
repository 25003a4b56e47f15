/*
 * Matches a request's path against the registered patterns segment by segment, in the order they
 * were added, and runs the first handler whose method fits too. Methods of routes that matched by
 * path alone are collected for the 405 answer.
 */
#include "demo/Router.h"

#include "demo/Answers.h"
#include "core/Http.h"

#include <httplib.h>

#include <set>

namespace devserver {

void Router::add(const std::string &method, const std::string &pattern, Handler handler)
{
    m_routes.push_back({method, pathSegments(pattern), std::move(handler)});
}

void Router::dispatch(const httplib::Request &req, httplib::Response &res) const
{
    // The query is cut off before decoding, so an encoded "?" stays in the path. Decoding precedes
    // the split.
    const auto segments = pathSegments(percentDecode(req.target.substr(0, req.target.find('?'))));
    std::set<std::string> allowed;
    for (const auto &r : m_routes) {
        if (r.pattern.size() != segments.size())
            continue;
        Params params;
        bool match = true;
        for (size_t i = 0; i < segments.size() && match; ++i) {
            if (r.pattern[i] == "{}")
                params.push_back(segments[i]);
            else
                match = r.pattern[i] == segments[i];
        }
        if (!match)
            continue;
        // A wrong method does not end the search: a later route may have the same path and the
        // right one.
        if (r.method != req.method && !(r.method == "GET" && req.method == "HEAD")) {
            allowed.insert(r.method);
            continue;
        }
        Context ctx{req, res, std::move(params), Query(req.target)};
        r.handler(ctx);
        return;
    }
    if (!allowed.empty()) {
        std::string allow;
        for (const auto &m : allowed)
            allow += (allow.empty() ? "" : ", ") + m;
        res.set_header("Allow", allow);
        throw HttpError(405, "this resource does not take " + req.method);
    }
    throw HttpError(404, "no such resource");
}

} // namespace devserver
