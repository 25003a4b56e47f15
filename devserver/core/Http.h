#pragma once
#include <string>

namespace httplib {
struct Response;
}

namespace devserver {

// The media type for a file name, by its extension; "" when unknown.
std::string mimeTypeFor(const std::string &fileName);

std::string reasonPhrase(int status);

// Answers with a JSON error body {"error": ..., "message": ...}.
void sendError(httplib::Response &res, int status, const std::string &message);

// Serves `relative` under `root`; refuses anything that leaves `root`. False when nothing was served.
bool serveFile(httplib::Response &res, const std::string &root, const std::string &relative);

// Percent-decoding of a path or query component ("+" stays "+" unless plusIsSpace).
std::string percentDecode(const std::string &text, bool plusIsSpace = false);

} // namespace devserver
