#include "core/Server.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_quit = 0;

void onSignal(int) { g_quit = 1; }

int usage()
{
    std::fprintf(stderr, "usage: devserver [--host 127.0.0.1] [--port 8443] --cert server.pem --key server-key.pem "
                         "[--media dir]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    devserver::ServerOptions options;
    options.port = 8443;
    options.log = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
        if (arg == "--host" && (v = value()))
            options.host = v;
        else if (arg == "--port" && (v = value()))
            options.port = std::atoi(v);
        else if (arg == "--cert" && (v = value()))
            options.certPath = v;
        else if (arg == "--key" && (v = value()))
            options.keyPath = v;
        else if (arg == "--media" && (v = value()))
            options.mediaDir = v;
        else
            return usage();
    }
    if (options.certPath.empty() || options.keyPath.empty())
        return usage();

    devserver::Server server(options);
    try {
        server.start();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("devserver: listening on https://%s:%d/\n", options.host.c_str(), server.port());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_quit)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
