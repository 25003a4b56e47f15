#pragma once
#include "ApiTestSupport.h"

#include <QObject>

namespace quenvia::test {

// The base of a test over one scripted server: the clients talk to it, and
// each test function starts with no scripts and no recorded requests. A test
// that needs more in init() calls ServerTestCase::init() first.
class ServerTestCase : public QObject
{
    Q_OBJECT

protected:
    ScriptedServer m_server;

protected Q_SLOTS:
    void initTestCase() { useServer(m_server); }
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
    }
};

} // namespace quenvia::test
