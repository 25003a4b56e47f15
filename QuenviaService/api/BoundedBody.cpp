/*
 * Collects a reply's body in memory and aborts the reply once the body is declared or found to be
 * larger than the limit. Signals drive the collection, and take() fetches what is left and hands
 * the body over, leaving the buffer empty.
 */
#include "api/BoundedBody.h"

#include <algorithm>

namespace quenvia {

BoundedBody::BoundedBody(QNetworkReply *reply, qsizetype limit) : QObject(reply), m_reply(reply), m_limit(limit)
{
    // The extra byte lets the read buffer hold more than a small limit, so that drain() can notice
    // the excess.
    reply->setReadBufferSize(std::min<qint64>(readBufferBytes, qint64(limit) + 1));
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedBody::checkDeclaredLength);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedBody::drain);
    // Headers may have arrived before the signal was connected.
    checkDeclaredLength();
}

QByteArray BoundedBody::take()
{
    drain();
    QByteArray body;
    body.swap(m_body);
    return body;
}

void BoundedBody::checkDeclaredLength()
{
    // An answer to HEAD may declare a length but carries no body, so the declaration must not cut
    // it.
    if (m_exceeded || !m_reply || m_reply->operation() == QNetworkAccessManager::HeadOperation)
        return;
    bool known = false;
    const qint64 declared = m_reply->rawHeader(QByteArrayLiteral("Content-Length")).trimmed().toLongLong(&known);
    if (known && declared > m_limit)
        cut();
}

void BoundedBody::drain()
{
    if (m_exceeded || !m_reply || !m_reply->isOpen())
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    // With limit 100 and 60 bytes held, 40 more fit and 41 cut the transfer.
    if (available > m_limit - m_body.size()) {
        cut();
        return;
    }
    const qsizetype needed = m_body.size() + qsizetype(available);
    // Doubling, but never past the limit: the buffer stays within the bound it enforces.
    if (needed > m_body.capacity())
        m_body.reserve(std::min(std::max(needed, 2 * m_body.capacity()), m_limit));
    m_body.append(m_reply->read(available));
}

void BoundedBody::cut()
{
    // Set before abort(), which can emit signals that lead back into drain().
    m_exceeded = true;
    m_body = QByteArray();
    if (m_reply)
        m_reply->abort();
}

} // namespace quenvia
