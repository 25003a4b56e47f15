/*
 * Carries out HTTP calls as coroutines: perform() starts run(), which repeats adapt(), sendOnce()
 * and the interceptor's retry decision until an attempt succeeds, is cancelled or is not to be
 * repeated. sendOnce() handles one network reply and turns it into an HttpResponse, usually judged
 * by validate(). The session is held by QPointer and checked again after waits, because it or the
 * request's owner may vanish meanwhile. Two process-wide sessions, one with the token interceptor
 * and one without, are made on first use or given through useShared(), and dropped when the
 * application object goes.
 */
#include "api/HttpSession.h"

#include "api/ApiTimings.h"
#include "api/AccessTokenAdapter.h"
#include "api/BoundedBody.h"
#include "api/TlsTrust.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTimer>

#include <QCoroNetwork>
#include <QCoroTimer>

namespace quenvia {

namespace {

// Drops parameters and case, so "Application/JSON; charset=utf-8" compares as "application/json",
// and an Accept range loses its q value.
QByteArray mediaType(QByteArrayView value)
{
    const qsizetype semicolon = value.indexOf(';');
    return (semicolon < 0 ? value : value.first(semicolon)).trimmed().toByteArray().toLower();
}

// Whether a Content-Type is one of the media ranges of an Accept header.
bool acceptable(const QByteArray &contentType, const QByteArray &accept)
{
    const QByteArray type = mediaType(contentType);
    const qsizetype slash = type.indexOf('/');
    // A value without a slash, or with nothing before it, is no media type; this also refuses a
    // missing Content-Type.
    if (slash <= 0)
        return false;
    for (const QByteArray &range : accept.split(',')) {
        const QByteArray wanted = mediaType(range);
        if (wanted == type || wanted == "*/*")
            return true;
        if (wanted.endsWith("/*") && type.startsWith(wanted.left(wanted.size() - 1)))
            return true;
    }
    return false;
}

std::optional<ApiError> validate(const HttpResponse &response, const QNetworkRequest &request, const QString &where)
{
    if (!response.status) {
        const auto error =
            response.networkError == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : response.networkError;
        return ApiError::transport(error, where);
    }
    // Tested before the network error, because Qt sets one for 4xx and 5xx answers too: a 404 has
    // to come back as a status error, not as a transport failure.
    if (*response.status < 200 || *response.status > 299)
        return ApiError::status(*response.status, where);
    // A 2xx whose body broke off on the way.
    if (response.networkError != QNetworkReply::NoError)
        return ApiError::transport(response.networkError, where);
    const QByteArray accept = request.rawHeader(QByteArrayLiteral("Accept"));
    if (!response.body.isEmpty() && !accept.isEmpty() && !acceptable(response.contentType, accept))
        return ApiError::contentType(*response.status, where);
    return std::nullopt;
}

// A null pointer alone is ambiguous; hasOwner tells a request that never had an owner from one
// whose owner was destroyed.
bool ownerGone(const HttpRequest &call)
{
    return call.hasOwner && !call.owner;
}

// While the session's destructor body aborts its replies the QPointer is still set, so isClosing()
// has to cover that phase.
bool sessionGone(const QPointer<HttpSession> &session)
{
    return !session || session->isClosing();
}

HttpResponse failed(ApiError error, int retryCount)
{
    HttpResponse response;
    response.networkError =
        error.kind() == ApiError::Kind::cancelled ? QNetworkReply::OperationCanceledError : QNetworkReply::NoError;
    response.error = std::move(error);
    response.retryCount = retryCount;
    return response;
}

// The session must be alive on entry, as it is used without a check; run() tests it just before.
// Parameters are by value because they have to survive in the coroutine frame while the reply is
// awaited.
QCoro::Task<HttpResponse> sendOnce(QPointer<HttpSession> session, QNetworkRequest outgoing, HttpRequest call)
{
    outgoing.setTransferTimeout(int(session->transferTimeout().count()));
    outgoing.setSslConfiguration(session->trust().configuration());
    if (!outgoing.hasRawHeader(QByteArrayLiteral("User-Agent")))
        outgoing.setRawHeader(QByteArrayLiteral("User-Agent"), HttpSession::userAgent());

    QNetworkAccessManager &manager = session->manager();
    // Without a body, a POST still says so: a peer would otherwise wait for one.
    QNetworkReply *reply = manager.sendCustomRequest(outgoing, call.method, call.body.value_or(QByteArray()));
    if (call.owner) {
        // Queued so that the abort, and whatever resumes from it, runs after
        // the owner's destructor rather than inside it.
        QObject::connect(call.owner.data(), &QObject::destroyed, reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
    auto *body = new BoundedBody(reply);
    // Qt's transfer time-out only sees silence; a peer dripping a byte now and then meets this one.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool overdue = false;
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply, &overdue] {
        // Set before abort(), which emits finished() and can resume the coroutine before it
        // returns.
        overdue = true;
        reply->abort();
    });
    deadline.start(session->attemptDeadline());
    co_await reply;
    deadline.stop();

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        response.status = status.toInt();
    // Both aborts leave OperationCanceledError on the reply, so the real reason is put back:
    // TimeoutError for the deadline, UnknownContentError for an oversized body, which wins if both
    // apply.
    response.networkError = overdue ? QNetworkReply::TimeoutError : reply->error();
    if (body->exceeded())
        response.networkError = QNetworkReply::UnknownContentError;
    response.body = body->take();
    response.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
    response.headers = reply->rawHeaderPairs();
    // Deferred, because this code may be running inside the reply's own finished() signal. The
    // body object is a child of the reply and is still used below.
    reply->deleteLater();

    // Cancellation is decided first: judged by validate(), such an abort would look like a
    // transport failure and could be offered for a retry. Even a complete answer counts as
    // cancelled once its owner is gone.
    if (ownerGone(call) || sessionGone(session))
        response.error = ApiError::cancelled(call.description);
    else if (body->exceeded())
        response.error = ApiError::tooLarge(body->limit(), call.description);
    else
        response.error = validate(response, outgoing, call.description);
    co_return response;
}

QCoro::Task<HttpResponse> run(QPointer<HttpSession> session, std::shared_ptr<RequestInterceptor> interceptor,
                              HttpRequest call)
{
    int retryCount = 0;
    for (;;) {
        // Each attempt starts from the original request, so a retry is adapted afresh instead of
        // building on the headers of the attempt that failed.
        QNetworkRequest outgoing = call.request;
        if (interceptor) {
            // An exception from adapt() becomes the answer's error: an ApiError unchanged, another
            // std::exception as invalidRequest.
            std::optional<ApiError> adaptError;
            try {
                outgoing = co_await interceptor->adapt(outgoing);
            } catch (const ApiError &e) {
                adaptError = e;
            } catch (const std::exception &) {
                adaptError = ApiError::invalidRequest(call.description + QStringLiteral(": the request adapter failed"));
            }
            if (adaptError)
                co_return failed(*adaptError, retryCount);
        }
        // adapt() may have waited for a token call, so owner and session are checked again before
        // anything is sent.
        if (ownerGone(call))
            co_return failed(ApiError::cancelled(call.description), retryCount);
        if (!session)
            co_return failed(ApiError::transport(QNetworkReply::OperationCanceledError, call.description), retryCount);
        if (session->isClosing())
            co_return failed(ApiError::cancelled(call.description), retryCount);

        HttpResponse response = co_await sendOnce(session, outgoing, call);
        response.retryCount = retryCount;
        // A cancelled attempt is not put to the interceptor, so the end of an owner or session
        // cannot cause another send. Without an interceptor the first answer is final.
        if (response.isSuccess() || !interceptor || response.error->kind() == ApiError::Kind::cancelled)
            co_return response;

        FailedAttempt attempt;
        attempt.request = outgoing;
        attempt.method = call.method;
        attempt.retryCount = retryCount;
        attempt.response = response;
        const RetryDecision decision = co_await interceptor->retry(std::move(attempt));
        if (!decision.retry)
            co_return response;
        if (decision.delay.count() > 0) {
            // Precise: a coarse timer may fire up to 5 % early.
            QTimer pause;
            pause.setTimerType(Qt::PreciseTimer);
            pause.setSingleShot(true);
            pause.start(decision.delay);
            co_await pause;
        }
        if (ownerGone(call))
            co_return failed(ApiError::cancelled(call.description), retryCount);
        // Raised only when the retry goes ahead: an answer after two repeats reports 2, while a
        // call whose owner went during the pause keeps the earlier count.
        ++retryCount;
    }
}

} // namespace

HttpSession::HttpSession(std::shared_ptr<RequestInterceptor> interceptor, QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_interceptor(std::move(interceptor)),
      m_transferTimeout(ApiTimings::transferTimeout), m_attemptDeadline(ApiTimings::attemptDeadline)
{
    // The bearer header must never follow a redirect to another host.
    m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

HttpSession::~HttpSession()
{
    // The manager deletes its replies without finishing them: a call waiting on
    // one would stay suspended for good, its coroutine frames never freed. Abort
    // them first; each waiting attempt resumes here and ends as cancelled.
    m_closing = true;
    const QList<QNetworkReply *> replies = m_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    // Guarded pointers, because an abort can resume a waiting call on the spot, and what that runs
    // may delete other replies in the list.
    for (const QPointer<QNetworkReply> &reply : QList<QPointer<QNetworkReply>>(replies.begin(), replies.end())) {
        if (reply)
            reply->abort();
    }
}

namespace {

std::shared_ptr<HttpSession> sharedSession;
std::shared_ptr<HttpSession> tokenCallSession;

// Runs while the application object still exists: closing TLS sockets later
// makes Qt look for its TLS backend without it.
void deleteSessions()
{
    sharedSession.reset();
    tokenCallSession.reset();
}

// The static initialiser runs once, so the cleanup is registered a single time however often
// sessions are made or replaced.
void keepUntilQuit()
{
    static const bool cleanupAdded = [] {
        qAddPostRoutine(deleteSessions);
        return true;
    }();
    Q_UNUSED(cleanupAdded);
}

// The interceptor is used only when the slot is empty; an existing session keeps its own.
HttpSession &processSession(std::shared_ptr<HttpSession> &slot, std::shared_ptr<RequestInterceptor> interceptor)
{
    if (!slot) {
        keepUntilQuit();
        slot = std::make_shared<HttpSession>(std::move(interceptor));
    }
    return *slot;
}

} // namespace

HttpSession &HttpSession::shared()
{
    // Tested here as well, so that AccessTokenAdapter::shared() is called only when a session has
    // to be made.
    if (!sharedSession)
        return processSession(sharedSession, AccessTokenAdapter::shared());
    return *sharedSession;
}

HttpSession &HttpSession::tokenSession()
{
    return processSession(tokenCallSession, {});
}

void HttpSession::useShared(std::shared_ptr<HttpSession> session, std::shared_ptr<HttpSession> tokenSession)
{
    keepUntilQuit();
    sharedSession = std::move(session);
    tokenCallSession = std::move(tokenSession);
}

std::shared_ptr<HttpSession> HttpSession::sharedOwner()
{
    // Called for its effect: it fills the slot on first use, so the pointer returned below is not
    // null.
    shared();
    return sharedSession;
}

std::shared_ptr<HttpSession> HttpSession::tokenSessionOwner()
{
    tokenSession();
    return tokenCallSession;
}

TlsTrust &HttpSession::trust() const
{
    return m_trust ? *m_trust : *TlsTrust::shared();
}

QDateTime HttpSession::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void HttpSession::setInterceptor(std::shared_ptr<RequestInterceptor> interceptor)
{
    m_interceptor = std::move(interceptor);
}

QCoro::Task<HttpResponse> HttpSession::perform(HttpRequest request)
{
    // The call holds its own share of the interceptor: setInterceptor() affects later calls only,
    // and the interceptor outlives a session destroyed while the call waits.
    return run(QPointer<HttpSession>(this), m_interceptor, std::move(request));
}

QByteArray HttpSession::userAgent()
{
    // Built on the first call and then kept, so the application version must be set before that; a
    // later change is not seen.
    static const QByteArray agent = [] {
        QString version = QCoreApplication::applicationVersion();
#ifdef QUENVIA_APP_VERSION
        if (version.isEmpty())
            version = QStringLiteral(QUENVIA_APP_VERSION);
#endif
        if (version.isEmpty())
            version = QStringLiteral("Unknown");
        return QStringLiteral("Quenvia/%1 (%2 %3) QtNetwork/%4")
            .arg(version, QSysInfo::kernelType(), QSysInfo::kernelVersion(), QLatin1String(qVersion()))
            .toUtf8();
    }();
    return agent;
}

} // namespace quenvia
