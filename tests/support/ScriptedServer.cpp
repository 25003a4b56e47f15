/*
 * Runs the development server inside the test process and passes scripts and request queries on to
 * it, with a demo back end behind them if asked. The constructor installs the back end before the
 * listener starts, and the destructor stops the listener while the back end still exists.
 */
#include "ScriptedServer.h"

#include "TestPaths.h"

#include <core/Server.h>
#include <demo/DemoBackend.h>

namespace quenvia::test {

ScriptedServer::ScriptedServer(bool withDemoBackend)
{
    devserver::ServerOptions options;
    options.certPath = serverCertificatePath().toStdString();
    options.keyPath = serverKeyPath().toStdString();
    options.mediaDir = mediaDir().toStdString();
    // Tests end quickly; idle connections need not linger.
    options.keepAliveSeconds = 2;
    options.recordRequests = true;
    options.workers = 32; // enough for the tests' parallel requests; cheaper to start and stop
    m_server = std::make_unique<devserver::Server>(options);
    if (withDemoBackend) {
        devserver::DemoOptions demo;
        demo.mediaDir = options.mediaDir;
        demo.say = [](const std::string &) {}; // keep test output free of codes and PINs
        m_demo = std::make_unique<devserver::DemoBackend>(demo);
        // The handler holds a plain pointer while m_demo keeps ownership. m_demo is declared
        // before m_server, so it is also destroyed after it.
        m_server->setBackend([backend = m_demo.get()](const httplib::Request &req, httplib::Response &res) {
            backend->handle(req, res);
        });
    }
    m_server->start();
    // The options name no port, so the base URL can be built only once the server has started; the
    // demo back end gets it here.
    if (m_demo)
        m_demo->setBaseUrl(baseUrl().toStdString());
}

ScriptedServer::~ScriptedServer()
{
    // Stop the listener before the back end it calls goes away.
    m_server->stop();
}

QString ScriptedServer::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(port()); }

quint16 ScriptedServer::port() const { return static_cast<quint16>(m_server->port()); }

void ScriptedServer::on(const std::string &method, const std::string &path, ScriptedAnswer answer)
{
    m_server->on(method, path, std::move(answer));
}

void ScriptedServer::onSequence(const std::string &method, const std::string &path,
                                std::vector<ScriptedAnswer> answers)
{
    m_server->onSequence(method, path, std::move(answers));
}

void ScriptedServer::clearScripts() { m_server->clearScripts(); }

std::vector<ReceivedRequest> ScriptedServer::requests() const { return m_server->requests(); }

void ScriptedServer::clearRequests() { m_server->clearRequests(); }

int ScriptedServer::count(const std::string &method, const std::string &path) const
{
    return m_server->count(method, path);
}

} // namespace quenvia::test
