#pragma once
#include "constants/AnswerLimits.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

namespace quenvia {

// Reads a reply's body while it arrives and aborts the transfer as soon as the declared length
// (Content-Length) or the bytes received pass `limit`, so a hostile or broken peer costs no more memory
// than the limit. Make it right after the request is sent; it is a child of the reply and goes with it.
//
//   QNetworkReply *reply = manager.get(request);
//   auto *body = new BoundedBody(reply);          // kMaxAnswerBytes, or a smaller bound of the caller's
//   co_await reply;                               // or wait for finished()
//   if (body->exceeded()) ... a transport failure: the answer was too large
//   const QByteArray bytes = body->take();        // never reply->readAll()
class BoundedBody : public QObject
{
    Q_OBJECT
public:
    explicit BoundedBody(QNetworkReply *reply, qsizetype limit = kMaxAnswerBytes);

    // Whether the transfer was aborted for its size; the reply then ends with OperationCanceledError.
    bool exceeded() const { return m_exceeded; }
    qsizetype limit() const { return m_limit; }
    // The body received, with whatever the reply still holds; empty once exceeded.
    QByteArray take();

    // How much Qt may buffer between two reads: past it the transfer waits for the reader.
    static constexpr qint64 readBufferBytes = 1024 * 1024;

private:
    void checkDeclaredLength();
    void drain();
    void cut();

    QPointer<QNetworkReply> m_reply;
    qsizetype m_limit;
    QByteArray m_body;
    bool m_exceeded = false;
};

} // namespace quenvia
