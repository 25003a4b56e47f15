#pragma once
#include <cstddef>

namespace httplib {
struct Response;
}

namespace devserver {

// A bound on the header lines of one request head. httplib bounds the length of a header line but
// not their number, and it reads the whole head before any handler of ours runs: a client sending
// a million header lines would have them all kept. Its reads of a TLS connection go through
// OpenSSL's SSL_read, so HeadLimit.cpp puts a definition of SSL_read in front of OpenSSL's that
// counts, for each server-side connection, the lines of the head being read. Past the bound it
// reads the rest of that head and throws it away (so the answer is not cut off by a reset), then
// reports a failed read: httplib gives up on the request, and the error handler turns its answer
// into 431.
namespace headLimit {

// Header lines allowed in one request head (the request line not counted); the same for every
// server of the process.
void setMaxHeaderLines(size_t lines);
// The connection read last on this thread has answered a request: its next head starts.
void requestAnswered();
// True when the request whose answer is being made on this thread went past the bound; the
// answer then becomes a 431 that closes the connection.
bool answerTooManyHeaders(httplib::Response &res);

} // namespace headLimit
} // namespace devserver
