/*
 * Downloads one playlist into memory under size and time limits and reports its variants through a
 * single signal. Bytes go from the reply through drain() into m_body, and replyFinished() parses
 * them once the transfer has ended well. Each limit or network error goes through fail(), which
 * aborts the reply and signals an empty list. m_finished is set before either path emits, so
 * whichever ending comes first wins and later ones do nothing.
 */
#include "platform/media/MasterPlaylistReader.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>


namespace quenvia {

MasterPlaylistReader::MasterPlaylistReader(QNetworkAccessManager &network, QNetworkRequest request, Limits limits,
                                           QObject *parent)
    : QObject(parent), m_limits(limits)
{
    request.setTransferTimeout(m_limits.transferTimeoutMs);
    QNetworkReply *reply = network.get(request);
    reply->setParent(this);
    m_reply = reply;
    // One byte above the limit, so that a body that is too long can show its excess to drain()
    // instead of stalling at exactly maxBytes.
    reply->setReadBufferSize(m_limits.maxBytes + 1);
    connect(reply, &QNetworkReply::metaDataChanged, this, &MasterPlaylistReader::checkDeclaredLength);
    connect(reply, &QNetworkReply::readyRead, this, &MasterPlaylistReader::drain);
    connect(reply, &QNetworkReply::finished, this, &MasterPlaylistReader::replyFinished);
    // Counts from the start whatever arrives, unlike the transfer timeout, which restarts with
    // progress; a server that trickles bytes is stopped here.
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no playlist within %1 s").arg(m_limits.deadlineMs / 1000.0));
    });
    deadline->start(m_limits.deadlineMs);
}

// The reply goes with its parent and stops its transfer silently; no abort() here, which would announce the
// end through a manager that may already be gone (an owner deletes its children in the order they were made).
MasterPlaylistReader::~MasterPlaylistReader() = default;

void MasterPlaylistReader::cancel()
{
    m_finished = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void MasterPlaylistReader::checkDeclaredLength()
{
    bool known = false;
    // A missing or unreadable length leaves `known` false, and then drain() alone enforces the
    // limit.
    const qint64 declared = m_reply->rawHeader(QByteArrayLiteral("Content-Length")).trimmed().toLongLong(&known);
    if (known && declared > m_limits.maxBytes)
        fail(QStringLiteral("playlist larger than %1 bytes").arg(m_limits.maxBytes));
}

void MasterPlaylistReader::drain()
{
    if (m_finished)
        return;
    const qint64 available = m_reply->bytesAvailable();
    // Compared with the room left: with a limit of 524288 and 500000 bytes held, 24288 more are
    // accepted and 24289 fail.
    if (available > m_limits.maxBytes - m_body.size()) {
        fail(QStringLiteral("playlist larger than %1 bytes").arg(m_limits.maxBytes));
        return;
    }
    if (available > 0)
        m_body.append(m_reply->read(available));
}

void MasterPlaylistReader::replyFinished()
{
    if (m_finished)
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        // valueToKey() gives null for a value the enum does not name, hence the numeric text as a
        // fallback.
        const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(m_reply->error());
        fail(name ? QString::fromLatin1(name) : QStringLiteral("network error %1").arg(int(m_reply->error())));
        return;
    }
    // Bytes may still be buffered at the end. This drain can itself fail and emit, so m_finished
    // is checked again before parsing.
    drain();
    if (m_finished)
        return;
    m_finished = true;
    const QList<HlsVariant> variants = hlsVariants(m_body);
    m_body.clear();
    Q_EMIT finished(variants);
}

void MasterPlaylistReader::fail(const QString &failure)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failure = failure;
    m_body.clear();
    if (m_reply) {
        // Disconnected first because abort() makes the reply emit finished, which would call back
        // into this object.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    Q_EMIT finished({});
}

} // namespace quenvia
