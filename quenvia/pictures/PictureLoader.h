#pragma once
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QSslConfiguration>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

namespace quenvia {

class PictureFetcher;

// One picture asked for: finishes exactly once, with an image or an error
// text. Thread-safe; `finished` may come from any thread and always after the
// request was handed out.
class PictureRequest : public QObject
{
    Q_OBJECT
public:
    QImage image() const;
    // Empty on success.
    QString error() const;
    bool isFinished() const { return m_finished.load(); }
    // The asker no longer wants the picture; a fetch nobody waits for stops.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

Q_SIGNALS:
    void finished();

private:
    friend class PictureLoader;
    friend class PictureFetcher;
    PictureRequest() = default;
    // Stores the outcome and announces it (queued, so a listener connected
    // right after the request was handed out still hears it).
    void finish(QImage image, QString error);

    mutable QMutex m_mutex;
    QImage m_image;
    QString m_error;
    std::atomic_bool m_finished = false;
    std::atomic_bool m_cancelled = false;
    std::function<void()> m_onCancel;
};

// The app's one picture loader behind the "picture" image provider. Fetches
// http(s) pictures on a network thread of its own (parallel connections per
// host), with the TLS trust of the API, keeps the downloaded bytes in a
// bounded disk cache (oldest files go first) and decoded images in a bounded
// memory cache, and decodes on a thread pool at the size of the frame that
// shows the picture. Bytes that do not decode leave the disk cache; a picture
// read from it that does not decode is fetched again, once. Each failed
// request prints one line:
// "Failed to image url: <address without query> error: <description>".
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Empty: "pictures" under the XDG cache folder of the app.
        QString cacheDirectory;
        qint64 diskCacheBytes = 128LL * 1024 * 1024;
        // 0: a 64th of the box's memory, at least 8 and at most 32 MiB (some 120 decoded posters).
        qint64 memoryCacheBytes = 0;
        // A picture whose body is larger fails.
        qint64 maxPictureBytes = 16LL * 1024 * 1024;
        // Decoded pictures larger than this many pixels fail.
        qint64 maxPixels = 40LL * 1000 * 1000;
        // No byte for this long fails the request; and no request lasts longer than the deadline.
        int transferTimeoutMs = 30'000;
        int deadlineMs = 90'000;
        // Empty: the API's trust (TlsTrust), read on the thread that makes the loader.
        std::optional<QSslConfiguration> ssl;
        int decodeThreads = 0; // 0: half the cores, at least 2
    };

    explicit PictureLoader(Options options);
    PictureLoader() : PictureLoader(Options{}) {}
    ~PictureLoader() override;

    // The app-wide loader, made on first use (on the GUI thread) and kept
    // while anyone holds it.
    static std::shared_ptr<PictureLoader> shared();

    // Any thread. `frame` is the size the picture is shown at; the picture is
    // decoded to cover it (aspect kept, never enlarged). An invalid or empty
    // frame decodes at the picture's own size.
    std::shared_ptr<PictureRequest> load(const QString &address, QSize frame);

    // Whether the address is one the loader fetches: a media address (platform/media/MediaAddress.h), read
    // as the text QML makes of a url, decoded.
    static bool isFetchable(const QString &address);
    // The size a picture of `source` size is decoded at for `frame`.
    static QSize decodeSize(QSize source, QSize frame);

    const Options &options() const { return m_options; }
    // Bytes the disk cache holds now (blocking call into the network thread).
    qint64 diskCacheSize() const;
    qint64 memoryCacheCost() const;
    // Network replies started so far (cache hits included in QNAM counts as a reply too).
    int fetchesStarted() const { return m_fetches.load(); }

private:
    friend class PictureFetcher;
    enum class Source { network, diskCache };
    static void fail(const std::shared_ptr<PictureRequest> &request, const QString &address,
                     const QString &description);
    void decode(std::shared_ptr<PictureRequest> request, QString address, QSize frame, QByteArray bytes, Source from);
    // A decoder's failure, handed to the network thread (which owns the disk cache).
    void decodeFailed(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame, Source from,
                      const QString &description);
    static QString cacheKey(const QString &address, QSize frame);

    Options m_options;
    QThread m_thread;
    PictureFetcher *m_fetcher = nullptr;
    QMutex m_fetcherMutex;
    bool m_fetcherGone = false;
    QThreadPool m_decoders;
    mutable QMutex m_cacheMutex;
    QCache<QString, QImage> m_memory;
    std::atomic_int m_fetches = 0;
};

} // namespace quenvia
