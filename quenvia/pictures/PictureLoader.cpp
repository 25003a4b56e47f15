#include "pictures/PictureLoader.h"

#include "pictures/PictureDiskCache.h"

#include "api/BoundedBody.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace quenvia {

QImage PictureRequest::image() const
{
    QMutexLocker lock(&m_mutex);
    return m_image;
}

QString PictureRequest::error() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

void PictureRequest::cancel()
{
    // A cancelled request still finishes: the image provider's response must announce its end.
    if (m_cancelled.exchange(true) || m_finished.load())
        return;
    std::function<void()> onCancel;
    {
        QMutexLocker lock(&m_mutex);
        onCancel = std::move(m_onCancel);
    }
    finish({}, QStringLiteral("cancelled"));
    if (onCancel)
        onCancel();
}

void PictureRequest::finish(QImage image, QString error)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_finished.load())
            return;
        m_image = std::move(image);
        m_error = std::move(error);
        m_onCancel = nullptr;
        m_finished.store(true);
    }
    QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(); }, Qt::QueuedConnection);
}

// Lives on the loader's network thread: owns the network access manager and
// its disk cache, and shares one transfer between all requests of an address.
class PictureFetcher : public QObject
{
public:
    explicit PictureFetcher(PictureLoader *loader) : m_loader(loader) {}

    void start()
    {
        const PictureLoader::Options &options = m_loader->options();
        m_manager = new QNetworkAccessManager(this);
        m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        m_cache = std::make_unique<PictureDiskCache>(options.cacheDirectory, options.diskCacheBytes);
        m_cache->open();
    }

    qint64 cacheSize() const { return m_cache ? m_cache->size() : 0; }

    void fetch(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame)
    {
        if (request->isFinished())
            return;
        auto found = m_transfers.find(address);
        if (found != m_transfers.end() && !found->cancelled) {
            found->waiters.append({request, frame});
            return;
        }
        // A transfer being stopped is left to end on its own; this request starts afresh.
        if (found != m_transfers.end())
            m_transfers.erase(found);
        if (std::optional<QByteArray> cached = m_cache->read(address)) {
            if (looksLikePicture(*cached)) {
                m_loader->decode(request, address, frame, std::move(*cached), PictureLoader::Source::diskCache);
                return;
            }
            m_cache->remove(address);
        }
        const PictureLoader::Options &options = m_loader->options();
        QNetworkRequest outgoing{QUrl(address)};
        outgoing.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        outgoing.setTransferTimeout(options.transferTimeoutMs);
        outgoing.setSslConfiguration(m_ssl);
        outgoing.setRawHeader(QByteArrayLiteral("User-Agent"), HttpSession::userAgent());
        QNetworkReply *reply = m_manager->get(outgoing);
        ++m_loader->m_fetches;
        Transfer &transfer = m_transfers[address];
        transfer.reply = reply;
        transfer.waiters.append({request, frame});

        // Read while it arrives and cut past the bound: memory stays near the bound whatever the peer sends.
        transfer.body = new BoundedBody(reply, options.maxPictureBytes);
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, [this, reply, address, options] {
            abortWith(address, reply, QStringLiteral("no picture within %1 s").arg(options.deadlineMs / 1000));
        });
        deadline->start(options.deadlineMs);
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, address] { finished(address, reply); });
    }

    void setSsl(const QSslConfiguration &ssl) { m_ssl = ssl; }

    // Bytes that did not decode are not kept; a picture from the disk cache is fetched again, once.
    void decodeFailed(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame,
                      PictureLoader::Source source, const QString &description)
    {
        m_cache->remove(address);
        if (source == PictureLoader::Source::diskCache)
            fetch(request, address, frame);
        else
            PictureLoader::fail(request, address, description);
    }

    // A request gave up: the transfer stops when nobody else waits for it.
    void drop(const QString &address)
    {
        auto found = m_transfers.find(address);
        if (found == m_transfers.end())
            return;
        for (const Waiter &waiter : std::as_const(found->waiters)) {
            const auto request = waiter.request.lock();
            if (request && !request->isFinished())
                return;
        }
        found->cancelled = true;
        found->reply->abort();
    }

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
    static bool looksLikePicture(QByteArray bytes)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).canRead();
    }

    void abortWith(const QString &address, QNetworkReply *reply, const QString &failure)
    {
        auto found = m_transfers.find(address);
        if (found == m_transfers.end() || found->reply != reply || !found->failure.isEmpty())
            return;
        found->failure = failure;
        reply->abort();
    }

    static QString describe(QNetworkReply *reply)
    {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
            return QStringLiteral("HTTP status %1").arg(status.toInt());
        if (reply->error() == QNetworkReply::NoError)
            return {};
        // The enum's name: Qt's own error texts repeat the full address, query included.
        const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        return name ? QString::fromLatin1(name) : QStringLiteral("network error %1").arg(int(reply->error()));
    }

    void finished(const QString &address, QNetworkReply *reply)
    {
        reply->deleteLater();
        auto found = m_transfers.find(address);
        if (found == m_transfers.end() || found->reply != reply)
            return;
        Transfer transfer = std::move(*found);
        m_transfers.erase(found);

        QList<std::shared_ptr<PictureRequest>> waiting;
        QList<QSize> frames;
        for (const Waiter &waiter : std::as_const(transfer.waiters)) {
            if (auto request = waiter.request.lock(); request && !request->isFinished()) {
                waiting.append(request);
                frames.append(waiter.frame);
            }
        }
        if (transfer.cancelled && transfer.failure.isEmpty()) {
            for (const auto &request : std::as_const(waiting))
                request->finish({}, QStringLiteral("cancelled"));
            return;
        }
        QString failure = transfer.failure;
        if (failure.isEmpty() && transfer.body->exceeded())
            failure = QStringLiteral("picture larger than %1 bytes").arg(transfer.body->limit());
        if (failure.isEmpty())
            failure = describe(reply);
        QByteArray bytes;
        if (failure.isEmpty()) {
            bytes = transfer.body->take();
            if (bytes.isEmpty())
                failure = QStringLiteral("empty answer");
        }
        if (!failure.isEmpty()) {
            // One line per asker whose picture failed.
            for (const auto &request : std::as_const(waiting))
                PictureLoader::fail(request, address, failure);
            return;
        }
        if (looksLikePicture(bytes))
            m_cache->store(address, bytes);
        for (qsizetype i = 0; i < waiting.size(); ++i)
            m_loader->decode(waiting[i], address, frames[i], bytes, PictureLoader::Source::network);
    }

    PictureLoader *m_loader;
    QNetworkAccessManager *m_manager = nullptr;
    std::unique_ptr<PictureDiskCache> m_cache;
    QSslConfiguration m_ssl;
    QHash<QString, Transfer> m_transfers;
};

namespace {

QString defaultCacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

} // namespace

PictureLoader::PictureLoader(Options options)
    : m_options(std::move(options))
{
    if (m_options.cacheDirectory.isEmpty())
        m_options.cacheDirectory = defaultCacheDirectory();
    QDir().mkpath(m_options.cacheDirectory);
    m_memory.setMaxCost(m_options.memoryCacheBytes);
    const int threads = m_options.decodeThreads > 0 ? m_options.decodeThreads
                                                    : qMax(2, QThread::idealThreadCount() / 2);
    m_decoders.setMaxThreadCount(threads);
    m_thread.setObjectName(QStringLiteral("pictures"));
    m_fetcher = new PictureFetcher(this);
    m_fetcher->setSsl(m_options.ssl ? *m_options.ssl : TlsTrust::configuration());
    m_fetcher->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher] { fetcher->start(); }, Qt::BlockingQueuedConnection);
}

PictureLoader::~PictureLoader()
{
    // The network objects go on their own thread; decoders finish before the caches go.
    {
        QMutexLocker lock(&m_fetcherMutex);
        m_fetcherGone = true;
    }
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher] { delete fetcher; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    m_decoders.waitForDone();
}

std::shared_ptr<PictureLoader> PictureLoader::shared()
{
    static QMutex mutex;
    static std::weak_ptr<PictureLoader> current;
    QMutexLocker lock(&mutex);
    auto loader = current.lock();
    if (!loader) {
        loader = std::make_shared<PictureLoader>();
        current = loader;
    }
    return loader;
}

bool PictureLoader::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QString PictureLoader::loggedAddress(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid()) {
        // Cut at the first "?" or "#" by hand: an unparsable text may still carry a query.
        const qsizetype cut = address.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        return cut < 0 ? address : address.left(cut);
    }
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QSize PictureLoader::decodeSize(QSize source, QSize frame)
{
    if (!source.isValid() || source.isEmpty())
        return source;
    double scale = 1.0;
    if (frame.width() > 0 && frame.height() > 0)
        scale = std::max(double(frame.width()) / source.width(), double(frame.height()) / source.height());
    else if (frame.width() > 0)
        scale = double(frame.width()) / source.width();
    else if (frame.height() > 0)
        scale = double(frame.height()) / source.height();
    if (scale >= 1.0)
        return source;
    return QSize(qMax(1, int(std::ceil(source.width() * scale))), qMax(1, int(std::ceil(source.height() * scale))));
}

QString PictureLoader::cacheKey(const QString &address, QSize frame)
{
    return QStringLiteral("%1x%2 ").arg(frame.width()).arg(frame.height()) + address;
}

void PictureLoader::fail(const std::shared_ptr<PictureRequest> &request, const QString &address,
                         const QString &description)
{
    const QByteArray line = QStringLiteral("Failed to image url: %1 error: %2\n")
                                .arg(loggedAddress(address), description)
                                .toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    if (request)
        request->finish({}, description);
}

std::shared_ptr<PictureRequest> PictureLoader::load(const QString &address, QSize frame)
{
    std::shared_ptr<PictureRequest> request(new PictureRequest);
    if (!isFetchable(QUrl(address))) {
        fail(request, address, QStringLiteral("not an http or https address"));
        return request;
    }
    const QString key = cacheKey(address, frame);
    {
        QMutexLocker lock(&m_cacheMutex);
        if (const QImage *cached = m_memory.object(key)) {
            request->finish(*cached, {});
            return request;
        }
    }
    QPointer<PictureFetcher> fetcher = m_fetcher;
    {
        QMutexLocker lock(&request->m_mutex);
        request->m_onCancel = [fetcher, address] {
            QMetaObject::invokeMethod(fetcher, [fetcher, address] {
                if (fetcher)
                    fetcher->drop(address);
            });
        };
    }
    QMetaObject::invokeMethod(m_fetcher, [fetcher, request, address, frame] {
        if (fetcher)
            fetcher->fetch(request, address, frame);
    });
    return request;
}

void PictureLoader::decode(std::shared_ptr<PictureRequest> request, QString address, QSize frame, QByteArray bytes,
                           Source from)
{
    m_decoders.start([this, request = std::move(request), address = std::move(address), frame,
                      bytes = std::move(bytes), from]() mutable {
        if (request->isFinished())
            return;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize source = reader.size();
        if (source.isValid() && qint64(source.width()) * source.height() > m_options.maxPixels) {
            decodeFailed(request, address, frame, from,
                         QStringLiteral("picture of %1 × %2 pixels is too large").arg(source.width()).arg(source.height()));
            return;
        }
        if (source.isValid())
            reader.setScaledSize(decodeSize(source, frame));
        QImage image = reader.read();
        if (image.isNull()) {
            decodeFailed(request, address, frame, from, reader.errorString());
            return;
        }
        if (!source.isValid()) {
            const QSize wanted = decodeSize(image.size(), frame);
            if (wanted != image.size())
                image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        {
            QMutexLocker lock(&m_cacheMutex);
            m_memory.insert(cacheKey(address, frame), new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
        }
        request->finish(std::move(image), {});
    });
}

void PictureLoader::decodeFailed(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame,
                                 Source from, const QString &description)
{
    // The fetcher goes before the decoders have all ended: nothing is handed to it once it is going.
    QMutexLocker lock(&m_fetcherMutex);
    if (m_fetcherGone) {
        fail(request, address, description);
        return;
    }
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher, request, address, frame, from, description] {
        fetcher->decodeFailed(request, address, frame, from, description);
    });
}

qint64 PictureLoader::diskCacheSize() const
{
    qint64 size = 0;
    QMetaObject::invokeMethod(m_fetcher, [this, &size] { size = m_fetcher->cacheSize(); },
                              Qt::BlockingQueuedConnection);
    return size;
}

qint64 PictureLoader::memoryCacheCost() const
{
    QMutexLocker lock(&m_cacheMutex);
    return m_memory.totalCost();
}

} // namespace quenvia
