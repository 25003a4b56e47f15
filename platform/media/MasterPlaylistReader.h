#pragma once
#include "platform/media/MasterPlaylist.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace quenvia {

// Reads one HLS master playlist for its variants, with bounds of its own, so a broken or hostile server
// costs neither memory nor a connection for long: a declared or received length past `maxBytes` (Qt buffers
// no more than that between two reads), no byte for `transferTimeoutMs` or no end within `deadlineMs` gives
// up. Ends exactly once with `finished` (no variants when it failed), unless cancelled or deleted first.
class MasterPlaylistReader : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 512 * 1024;
        int transferTimeoutMs = 60'000;
        int deadlineMs = 120'000;
    };

    MasterPlaylistReader(QNetworkAccessManager &network, QNetworkRequest request, Limits limits,
                         QObject *parent = nullptr);
    ~MasterPlaylistReader() override;

    bool isFinished() const { return m_finished; }
    // Why it ended without variants; empty while it runs and after a playlist was read.
    QString failure() const { return m_failure; }
    // Stops the transfer at once; `finished` is not emitted.
    void cancel();

Q_SIGNALS:
    void finished(const QList<HlsVariant> &variants);

private:
    void checkDeclaredLength();
    void drain();
    void replyFinished();
    void fail(const QString &failure);

    Limits m_limits;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QString m_failure;
    bool m_finished = false;
};

} // namespace quenvia
