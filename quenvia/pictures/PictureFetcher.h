#pragma once
#include "pictures/PictureLoader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QSslConfiguration>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace quenvia {

class BoundedBody;
class PictureDiskCache;

// The picture loader's network side. Lives on the loader's network thread:
// owns the network access manager and its disk cache, and shares one transfer
// between all requests of an address.
class PictureFetcher : public QObject
{
public:
    explicit PictureFetcher(PictureLoader *loader);
    ~PictureFetcher() override;

    // Makes the network objects; called on the network thread.
    void start();
    void setSsl(const QSslConfiguration &ssl) { m_ssl = ssl; }

    qint64 cacheSize() const;

    void fetch(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame);
    // Bytes that did not decode are not kept; a picture from the disk cache is fetched again, once.
    void decodeFailed(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame,
                      PictureLoader::Source source, const QString &description);
    // A request gave up: the transfer stops when nobody else waits for it.
    void drop(const QString &address);

private:
    struct Waiter
    {
        std::weak_ptr<PictureRequest> request;
        QSize frame;
    };
    struct Transfer
    {
        QNetworkReply *reply = nullptr;
        BoundedBody *body = nullptr; // a child of the reply
        QList<Waiter> waiters;
        QString failure;
        bool cancelled = false;
    };

    // Whether an image reader recognises the bytes' format (the full decode comes later).
    static bool looksLikePicture(QByteArray bytes);
    static QString describe(QNetworkReply *reply);
    void abortWith(const QString &address, QNetworkReply *reply, const QString &failure);
    void finished(const QString &address, QNetworkReply *reply);

    PictureLoader *m_loader;
    QNetworkAccessManager *m_manager = nullptr;
    std::unique_ptr<PictureDiskCache> m_cache;
    QSslConfiguration m_ssl;
    QHash<QString, Transfer> m_transfers;
};

} // namespace quenvia
