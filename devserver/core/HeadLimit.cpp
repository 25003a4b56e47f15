#include "core/HeadLimit.h"

#include "core/Http.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>

namespace devserver::headLimit {

namespace {

using ReadFunction = int (*)(SSL *, void *, int);

// The rest of a head past the bound is read for at most this long and this much, then dropped.
constexpr auto drainTime = std::chrono::seconds(5);
constexpr size_t drainBytes = 64 * 1024 * 1024;

std::atomic<size_t> maxLines{256};

struct HeadState
{
    bool inHead = true;
    size_t lines = 0;
    size_t lineLength = 0;
    bool tooMany = false;
};

int stateIndex()
{
    static const int index = SSL_get_ex_new_index(
        0, nullptr, nullptr, nullptr,
        [](void *, void *state, CRYPTO_EX_DATA *, int, long, void *) { delete static_cast<HeadState *>(state); });
    return index;
}

HeadState &stateOf(SSL *ssl)
{
    auto *state = static_cast<HeadState *>(SSL_get_ex_data(ssl, stateIndex()));
    if (!state) {
        state = new HeadState;
        SSL_set_ex_data(ssl, stateIndex(), state);
    }
    return *state;
}

// httplib runs one connection at a time on a worker thread: the connection its handlers and its
// logger are about is the one it read last there.
thread_local SSL *lastRead = nullptr;

// Counts the head's lines in what was read; false once there are too many.
bool count(HeadState &state, const char *bytes, int length)
{
    for (int i = 0; i < length && state.inHead; ++i) {
        if (bytes[i] == '\n') {
            // An empty line ends the head; what follows is a body.
            if (state.lineLength == 0)
                state.inHead = false;
            else
                ++state.lines;
            state.lineLength = 0;
        } else if (bytes[i] != '\r') {
            ++state.lineLength;
        }
    }
    // The request line is the first line.
    return state.lines <= maxLines.load() + 1;
}

// Reads the rest of the head and drops it, within the bounds above.
void drain(SSL *ssl, HeadState &state, ReadFunction read)
{
    char buffer[16 * 1024];
    size_t drained = 0;
    const auto until = std::chrono::steady_clock::now() + drainTime;
    while (state.inHead && drained < drainBytes && std::chrono::steady_clock::now() < until) {
        const int n = read(ssl, buffer, int(sizeof buffer));
        if (n <= 0)
            return;
        drained += size_t(n);
        count(state, buffer, n);
    }
}

} // namespace

void setMaxHeaderLines(size_t lines)
{
    maxLines = lines;
}

void requestAnswered()
{
    if (lastRead) {
        HeadState &state = stateOf(lastRead);
        state.inHead = true;
        state.lines = 0;
        state.lineLength = 0;
    }
}

bool answerTooManyHeaders(httplib::Response &res)
{
    if (!lastRead || !stateOf(lastRead).tooMany)
        return false;
    sendError(res, 431, "too many request header fields");
    res.set_header("Connection", "close");
    return true;
}

} // namespace devserver::headLimit

// Stands in front of OpenSSL's SSL_read for every caller in the process (httplib's library among
// them); client-side connections pass straight through.
extern "C" int SSL_read(SSL *ssl, void *buffer, int size)
{
    using namespace devserver::headLimit;
    static const auto read = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "SSL_read"));
    if (!SSL_is_server(ssl))
        return read(ssl, buffer, size);
    HeadState &state = stateOf(ssl);
    // A failed read, not the end of the stream: httplib would wait for more before giving up on a
    // line it has begun.
    if (state.tooMany)
        return -1;
    const int n = read(ssl, buffer, size);
    lastRead = ssl;
    if (n <= 0 || !state.inHead || count(state, static_cast<const char *>(buffer), n))
        return n;
    state.tooMany = true;
    drain(ssl, state, read);
    return -1;
}
