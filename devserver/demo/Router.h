#pragma once
// Which handler answers a request: routes by method and path pattern.
#include "demo/Request.h"

#include <functional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

class Router {
public:
    using Params = std::vector<std::string>;
    // One request as its handler sees it: the segments "{}" captured, the query read strictly.
    struct Context {
        const httplib::Request &req;
        httplib::Response &res;
        Params params;
        Query query;
    };
    using Handler = std::function<void(Context &)>;

    // "{}" in `pattern` captures one path segment. A GET route also answers HEAD.
    void add(const std::string &method, const std::string &pattern, Handler handler);

    // Runs the matching route's handler. Throws HttpError 405 (with "Allow") when the path matches only
    // other methods, 404 when it matches no route.
    void dispatch(const httplib::Request &req, httplib::Response &res) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Handler handler;
    };
    std::vector<Route> m_routes;
};

} // namespace devserver
