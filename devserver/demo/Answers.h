#pragma once
// Reading a request's form and path, writing a JSON answer: what every route of the demo back end uses.
#include "demo/Util.h"

#include <map>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

long long epochSeconds(TimePoint t);

void sendJson(httplib::Response &res, const Json &body, int status = 200);
void sendNoContent(httplib::Response &res);

// Values of an application/x-www-form-urlencoded body.
std::map<std::string, std::string> formFields(const httplib::Request &req);

// The non-empty segments of a path.
std::vector<std::string> pathSegments(const std::string &path);

} // namespace devserver
