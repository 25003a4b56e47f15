/*
 * Starts the development server from its command line, or writes the catalogue's answers to JSON
 * files and exits. In server mode a DemoBackend answers the requests that Server passes on, while
 * the main thread reads console commands until a signal or a quit command sets g_quit. In fixture
 * mode the same backend is called directly, without a listening socket. The exit status is 0 on
 * success, 1 after an exception and 2 for wrong usage.
 */
#include "core/Server.h"
#include "demo/DemoBackend.h"

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A signal handler may portably write to this type, and volatile makes the loop in main read it
// afresh. The handler does nothing more, leaving the shutdown to main.
volatile std::sig_atomic_t g_quit = 0;

void onSignal(int) { g_quit = 1; }

int usage()
{
    std::fprintf(stderr,
                 "usage: devserver [--host 127.0.0.1] [--port 8443] --cert server.pem --key server-key.pem\n"
                 "                 [--media DIR] [--fixtures DIR] [--token-ttl SECONDS] [--phone-code CODE]\n"
                 "                 [--quiet]\n"
                 "       devserver --write-fixtures DIR [--fixtures DIR]\n");
    return 2;
}

// Writes the API's catalogue answers, as an anonymous viewer sees them, as JSON files for reading.
int writeFixtures(devserver::DemoBackend &backend, const std::string &dir)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    const auto tokens = backend.anonymousTokens();
    // Builds the request by hand and passes it straight to the backend. The path must be free of
    // the query; when there is no "?", find gives npos and substr keeps the whole target. A body
    // that is not JSON makes parse throw, which ends the run through main's catch.
    auto get = [&](const std::string &target) {
        httplib::Request req;
        req.method = "GET";
        req.target = target;
        req.path = target.substr(0, target.find('?'));
        req.headers.emplace("Authorization", "Bearer " + tokens.accessToken);
        httplib::Response res;
        backend.handle(req, res);
        return devserver::Json::parse(res.body);
    };
    auto save = [&](const std::string &name, const devserver::Json &json) {
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream(fs::path(dir) / (name + ".json")) << json.dump(2) << "\n";
    };
    save("main-sections", get("/v1/main-sections/"));
    for (const auto &s : backend.catalogue().sections())
        save("itemsets-" + s.key, get("/v1/main-sections/" + s.key + "/itemsets?skip=0&take=50&includeContent=12"));
    save("movies", get("/v1/assets/movies?take=200"));
    save("serials", get("/v1/assets/serials?take=200"));
    // Assets are requested by id but saved under their key, which gives readable file names.
    for (const auto *list : {&backend.catalogue().films(), &backend.catalogue().serials()})
        for (const auto &id : *list)
            save("asset-" + backend.catalogue().asset(id)->key, get("/v1/assets/" + id));
    save("collections", get("/v1/assets/collections?take=200&includeAssets=12"));
    save("persons", get("/v1/persons?take=200"));
    save("countries", get("/v1/countries"));
    save("channels", get("/v1/channels"));
    save("channel-genres", get("/v1/channels/genres"));
    save("subscriptions", get("/v1/subscriptions"));
    std::printf("devserver: wrote the catalogue answers to %s\n", dir.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    devserver::ServerOptions options;
    options.port = 8443;
    options.log = true;
    devserver::DemoOptions demo;
    std::string writeTo;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it. When there is none it returns nullptr, so
        // the option's condition fails, no later branch matches and the usage text appears. A
        // --token-ttl that is not a positive number ends there too.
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
        else if (arg == "--fixtures" && (v = value()))
            demo.fixturesDir = v;
        else if (arg == "--token-ttl" && (v = value()) && std::atoi(v) > 0)
            demo.accessTokenSeconds = std::atoi(v);
        else if (arg == "--phone-code" && (v = value()))
            demo.fixedPhoneCode = v;
        else if (arg == "--write-fixtures" && (v = value()))
            writeTo = v;
        else if (arg == "--quiet")
            options.log = false;
        else
            return usage();
    }
    // Copied after the loop, so --media may stand anywhere on the command line.
    demo.mediaDir = options.mediaDir;

    try {
        // Comes before the certificate check, as writing fixtures needs neither certificate nor
        // port.
        if (!writeTo.empty()) {
            devserver::DemoBackend backend(demo);
            return writeFixtures(backend, writeTo);
        }
        // atoi turns text that is not a number into 0, which the port range rejects here.
        if (options.certPath.empty() || options.keyPath.empty() || options.port <= 0 || options.port > 65535)
            return usage();
        // Must be set before the backend is constructed from these options.
        demo.baseUrl = "https://" + options.host + ":" + std::to_string(options.port) + "/";
        devserver::DemoBackend backend(demo);
        // Declared after the backend and so destroyed before it; the handler below holds a
        // reference to the backend.
        devserver::Server server(options);
        server.setBackend([&backend](const httplib::Request &req, httplib::Response &res) { backend.handle(req, res); });
        server.start();
        std::printf("devserver: listening on https://%s:%d/ (web site https://%s:%d/web); type \"help\" for commands\n",
                    options.host.c_str(), server.port(), options.host.c_str(), server.port());
        // Output to a pipe or file is buffered in blocks, so a program waiting for this line would
        // not see it yet.
        std::fflush(stdout);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        // Console commands from standard input, when there is one to read.
        bool console = true;
        std::string pending;
        while (!g_quit) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            // The 100 ms limit lets the loop look at g_quit regularly, and a poll interrupted by a
            // signal also returns to that test. Once input has ended, the loop sleeps instead,
            // because poll would report the closed input at once and the loop would spin.
            if (!console || poll(&in, 1, 100) <= 0) {
                if (!console)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            char buffer[512];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                console = false; // end of input: keep serving
                continue;
            }
            // A read can end within a line or hold several. After "he" and then "lp\nqu", the
            // command "help" runs and "qu" waits for the rest.
            pending.append(buffer, static_cast<size_t>(n));
            for (auto eol = pending.find('\n'); eol != std::string::npos; eol = pending.find('\n')) {
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                // Sets the same flag as the signals. Complete lines already received after it are
                // still carried out before the outer loop ends.
                if (line == "quit" || line == "exit")
                    g_quit = 1;
                else
                    std::fputs(backend.command(line).c_str(), stdout);
                std::fflush(stdout);
            }
        }
        // Stops the server while the backend that its handler uses still exists.
        server.stop();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
