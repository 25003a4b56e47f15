/*
 * Sends a probe request through the REST client and gathers what sign-in tests check: its outcome,
 * the bearer tokens a scripted server received and the log lines written. Log capture works
 * through Qt's process-wide message handler, so the line buffer and the previous handler are state
 * shared by all LogCapture objects. Captures must therefore not overlap in time.
 */
#include "AuthTestSupport.h"

#include "api/ApiTimings.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "storage/KeychainHelper.h"
#include "storage/AppSettings.h"
#include "storage/TokenStore.h"

#include <QMutex>

namespace quenvia::test {

namespace {

QMutex logMutex;
QStringList capturedLines;
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // Messages can come from any thread, so the list is guarded. The lock ends before
        // forwarding, so a slow previous handler does not hold up readers.
        QMutexLocker lock(&logMutex);
        capturedLines.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QCoro::Task<ProbeOutcome> probe()
{
    ProbeOutcome outcome;
    try {
        const Probe answer = co_await BaseApiClient().request<Probe>("v1/probe", HttpMethod::get);
        outcome.ok = answer.ok;
    } catch (const ApiError &e) {
        // Only an ApiError becomes part of the outcome; another exception passes through the task
        // to its awaiter.
        outcome.error = e.kind();
        outcome.status = e.httpStatus();
    }
    co_return outcome;
}

// The back end is built from the server, so server must stay declared before backend.
Peer::Peer() : backend(server)
{
    BaseApiClient::setBaseUrl(server.baseUrl());
}

QStringList Peer::bearers(const std::string &path) const
{
    QStringList tokens;
    for (const auto &request : server.requests()) {
        if (request.path != path)
            continue;
        // The server trims the space after an empty "Bearer".
        QString value = QString::fromStdString(request.header("Authorization"));
        // Each matching request adds one entry, even without a header, so indexes follow arrival
        // order: "Bearer abc" gives "abc".
        if (value.startsWith(QLatin1String("Bearer")))
            value = value.mid(6).trimmed();
        tokens.append(value);
    }
    return tokens;
}

void startFresh()
{
    KeychainHelper::standard().remove(KeychainHelper::keychainService(), KeychainHelper::authAccount());
    newRun();
    AppSettings::remove(QLatin1String(AppSettings::quenviaBaseUrlKey));
    HttpSession::tokenSession().setTransferTimeout(ApiTimings::transferTimeout);
}

LogCapture::LogCapture()
{
    QMutexLocker lock(&logMutex);
    capturedLines.clear();
    previousHandler = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&logMutex);
    return capturedLines;
}

bool LogCapture::neverMentions(const QString &text) const
{
    const QStringList all = lines();
    // The match is case-sensitive, and with no captured lines the result is true.
    return std::none_of(all.begin(), all.end(), [&](const QString &line) { return line.contains(text); });
}

} // namespace quenvia::test
