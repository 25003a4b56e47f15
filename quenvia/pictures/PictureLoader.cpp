/*
 * Turns an address and a frame size into a decoded picture, with the work passed between threads.
 * load() answers from the memory cache on the caller's thread or queues a fetch on the network
 * thread; the fetcher hands the bytes to decode(), which runs on the pool, fills the memory cache
 * and finishes the request. Decode failures go back to the fetcher, which owns the disk cache.
 * m_cacheMutex guards the decoded images, m_fetcherMutex the handing back of failures during
 * shutdown, and each request has a lock of its own.
 */
#include "pictures/PictureLoader.h"

#include "pictures/PictureFetcher.h"

#include "api/TlsTrust.h"
#include "platform/media/MediaAddress.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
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
        // Taken out before finish(), which clears it. finish() in turn goes before the callback,
        // because drop() stops a transfer only when its waiters are finished or gone.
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
        // The first outcome wins: a picture decoded after a cancel is discarded here.
        if (m_finished.load())
            return;
        m_image = std::move(image);
        m_error = std::move(error);
        m_onCancel = nullptr;
        m_finished.store(true);
    }
    QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(); }, Qt::QueuedConnection);
}

namespace {

QString defaultCacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

// The decoded pictures kept beside those on screen, for rows scrolled back to: more than two screens
// of posters, and a small share of what the box has (the rest is on the disk cache).
qint64 defaultMemoryCacheBytes()
{
    constexpr qint64 mib = 1024 * 1024;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 16 * mib;
    // 1 GiB gives 16 MiB; 4 GiB would give 64 and is held to 32. The cast comes before the
    // multiplication, which could overflow a 32-bit long.
    return std::clamp<qint64>(qint64(pages) * pageSize / 64, 8 * mib, 32 * mib);
}

} // namespace

PictureLoader::PictureLoader(Options options)
    : m_options(std::move(options))
{
    if (m_options.cacheDirectory.isEmpty())
        m_options.cacheDirectory = defaultCacheDirectory();
    QDir().mkpath(m_options.cacheDirectory);
    if (m_options.memoryCacheBytes <= 0)
        m_options.memoryCacheBytes = defaultMemoryCacheBytes();
    m_memory.setMaxCost(m_options.memoryCacheBytes);
    const int threads = m_options.decodeThreads > 0 ? m_options.decodeThreads
                                                    : qMax(2, QThread::idealThreadCount() / 2);
    m_decoders.setMaxThreadCount(threads);
    m_thread.setObjectName(QStringLiteral("pictures"));
    // Has no parent, since an object with a parent cannot be moved to another thread; the
    // destructor deletes it.
    m_fetcher = new PictureFetcher(this);
    m_fetcher->setSsl(m_options.ssl ? *m_options.ssl : TlsTrust::shared()->configuration());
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
    // m_memory is declared after m_decoders and so destroyed first; a decoder still running would
    // write into it.
    m_decoders.waitForDone();
}

std::shared_ptr<PictureLoader> PictureLoader::shared()
{
    static QMutex mutex;
    // Weak, so the loader goes with its last holder and the next call makes a new one.
    static std::weak_ptr<PictureLoader> current;
    QMutexLocker lock(&mutex);
    auto loader = current.lock();
    if (!loader) {
        loader = std::make_shared<PictureLoader>();
        current = loader;
    }
    return loader;
}

bool PictureLoader::isFetchable(const QString &address)
{
    return mediaAddress(address, QUrl::TolerantMode).has_value();
}

// The larger ratio wins so that the picture covers the frame; a frame side of 0 does not count. A
// 1000 × 1501 picture for a 250 × 250 frame has the ratios 0.25 and about 0.17, and so becomes 250
// × 376, rounded up so that no side falls short.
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
    // The frame is part of the key, so each frame size is cached on its own. The address is
    // appended and not put in before an arg(), which could take its percent escapes for place
    // markers.
    return QStringLiteral("%1x%2 ").arg(frame.width()).arg(frame.height()) + address;
}

void PictureLoader::fail(const std::shared_ptr<PictureRequest> &request, const QString &address,
                         const QString &description)
{
    const QByteArray line = QStringLiteral("Failed to image url: %1 error: %2\n")
                                .arg(loggableAddress(address), description)
                                .toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    if (request)
        request->finish({}, description);
}

std::shared_ptr<PictureRequest> PictureLoader::load(const QString &address, QSize frame)
{
    std::shared_ptr<PictureRequest> request(new PictureRequest);
    if (!isFetchable(address)) {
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
        // Set before the fetch is posted and the request handed out, so that a drop() is queued
        // after the fetch() it is to stop. The closure does not hold the request, which would
        // otherwise keep itself alive.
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
        // Checked before the pixels are read, so an oversized picture is refused without decoding
        // it. The product is taken in 64 bits: 65535 × 65535 does not fit an int.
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
        // Some formats tell no size ahead; such a picture is decoded in full and scaled
        // afterwards.
        if (!source.isValid()) {
            const QSize wanted = decodeSize(image.size(), frame);
            if (wanted != image.size())
                image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        {
            QMutexLocker lock(&m_cacheMutex);
            // The cache owns the new QImage, which shares its pixels with image. Inserted before
            // finish(), so that a load() made on hearing the signal can find it.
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
    // Posted with the lock held, so the call is queued ahead of the deletion that the destructor
    // posts, and the plain pointer still holds when it runs.
    QMetaObject::invokeMethod(m_fetcher, [fetcher = m_fetcher, request, address, frame, from, description] {
        fetcher->decodeFailed(request, address, frame, from, description);
    });
}

qint64 PictureLoader::diskCacheSize() const
{
    qint64 size = 0;
    // Must not be called from the network thread, which would then wait for itself. Blocking also
    // keeps the local size alive for the lambda.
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
