#pragma once
#include "api/HttpRequest.h"
#include "api/HttpResponse.h"
#include "api/RequestInterceptor.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace quenvia {

class TlsTrust;

// One HTTP session over a QNetworkAccessManager: every attempt is adapted by
// the interceptor before it goes out, every failed attempt is handed to the
// interceptor's retry decision, and answers are validated (status 2xx, and a
// content type that the request's "Accept" allows for a non-empty body).
//
// Settings: transfer time-out (no byte moved for that long aborts the
// attempt), a deadline for the whole attempt, bodies up to kMaxAnswerBytes
// (a longer one, declared or streamed, aborts the transfer), same-origin redirects only, TLS verification always on with the
// trust it is given (else TlsTrust::shared()), a User-Agent naming the app. Main thread only.
//
// Destroying the session ends every call still in flight: each one comes back
// at once with a cancelled error (none is sent again), so no coroutine is left
// waiting for an answer that can no longer come.
class HttpSession : public QObject
{
    Q_OBJECT
public:
    explicit HttpSession(std::shared_ptr<RequestInterceptor> interceptor = {}, QObject *parent = nullptr);
    ~HttpSession() override;

    // The session of every REST client: the one the composition root gave
    // (AppServices), else one made on first use whose interceptor is
    // AccessTokenAdapter::shared(). Kept until the application object goes.
    static HttpSession &shared();
    // The session for the token calls: no interceptor, so its requests carry
    // no bearer header and are never retried.
    static HttpSession &tokenSession();
    // From now on shared() and tokenSession() are these (an empty pointer:
    // made on first use). Calls still running on the sessions they replace end
    // as cancelled once those are destroyed.
    static void useShared(std::shared_ptr<HttpSession> session, std::shared_ptr<HttpSession> tokenSession);
    // The same sessions, shared.
    static std::shared_ptr<HttpSession> sharedOwner();
    static std::shared_ptr<HttpSession> tokenSessionOwner();

    // Whom its connections trust; none: TlsTrust::shared() at each attempt.
    void setTrust(std::shared_ptr<TlsTrust> trust) { m_trust = std::move(trust); }
    TlsTrust &trust() const;
    // "Now" for an answer's date that cannot be read (the API date rule); the
    // system clock unless one is set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const;

    void setInterceptor(std::shared_ptr<RequestInterceptor> interceptor);
    std::shared_ptr<RequestInterceptor> interceptor() const { return m_interceptor; }

    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_transferTimeout; }
    // However the bytes trickle in, one attempt ends after this long.
    void setAttemptDeadline(std::chrono::milliseconds deadline) { m_attemptDeadline = deadline; }
    std::chrono::milliseconds attemptDeadline() const { return m_attemptDeadline; }

    QNetworkAccessManager &manager() { return *m_manager; }
    // True from the start of the destructor: calls then end as cancelled.
    bool isClosing() const { return m_closing; }

    // Sends the request with adapt, validation and retries. Never throws: the
    // answer of the last attempt comes back with its error set when it failed.
    QCoro::Task<HttpResponse> perform(HttpRequest request);

    static QByteArray userAgent();

private:
    QNetworkAccessManager *m_manager;
    std::shared_ptr<RequestInterceptor> m_interceptor;
    std::shared_ptr<TlsTrust> m_trust;
    std::function<QDateTime()> m_clock;
    std::chrono::milliseconds m_transferTimeout;
    std::chrono::milliseconds m_attemptDeadline;
    bool m_closing = false;
};

} // namespace quenvia
