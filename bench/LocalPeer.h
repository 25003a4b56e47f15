#pragma once
// The demo back end (devserver) for a benchmark.
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QThread>

namespace quenvia::bench {

class LocalPeer
{
public:
    // A port of the benchmark's own, so that a demo on the default port does not get in the way.
    static int ownPort() { return 20000 + int(QCoreApplication::applicationPid() % 20000); }

    // Starts the devserver at `program` on `port` with the generated PKI and media, and `extra`
    // arguments; check started().
    LocalPeer(const QString &program, const QString &generated, int port, const QStringList &extra = {})
        : m_port(port)
    {
        // Its request log would bury the figures.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--cert"),
                              generated + QStringLiteral("/pki/server.pem"), QStringLiteral("--key"),
                              generated + QStringLiteral("/pki/server-key.pem"), QStringLiteral("--media"),
                              generated + QStringLiteral("/media")};
        m_process.start(program, arguments + extra);
        if (m_process.waitForStarted(5000)) {
            QThread::msleep(500); // until it listens; a taken port ends it
            m_started = m_process.state() == QProcess::Running;
        }
    }

    ~LocalPeer()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }

    bool started() const { return m_started; }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_port); }

private:
    int m_port;
    QProcess m_process;
    bool m_started = false;
};

} // namespace quenvia::bench
