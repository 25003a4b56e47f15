/*
 * Downloads pictures on the network thread, with one transfer per address however many requests
 * wait for it. fetch() joins a running transfer, else hands bytes from the disk cache to the
 * loader's decoders, else starts a reply; finished() then takes the entry out of m_transfers and
 * passes the body or a failure to the waiters still interested. m_transfers and the cache have no
 * lock, so work on them has to stay on that thread, and start() has to come before the first
 * fetch().
 */
#include "pictures/PictureFetcher.h"

#include "pictures/PictureDiskCache.h"

#include "api/BoundedBody.h"
#include "api/HttpSession.h"

#include <QBuffer>
#include <QImageReader>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace quenvia {

PictureFetcher::PictureFetcher(PictureLoader *loader)
    : m_loader(loader)
{
}

PictureFetcher::~PictureFetcher() = default;

void PictureFetcher::start()
{
    const PictureLoader::Options &options = m_loader->options();
    // Made here and not in the constructor, which runs on the thread that makes the loader: the
    // manager belongs to the thread that creates it.
    m_manager = new QNetworkAccessManager(this);
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_cache = std::make_unique<PictureDiskCache>(options.cacheDirectory, options.diskCacheBytes);
    m_cache->open();
}

qint64 PictureFetcher::cacheSize() const
{
    return m_cache ? m_cache->size() : 0;
}

void PictureFetcher::fetch(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame)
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
        // Only the format is checked here; a file that passes can still fail in the decoder and
        // come back through decodeFailed().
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
    // A child of the reply, so it goes with it. The transfer timeout starts again whenever bytes
    // arrive, so a slow trickle is ended by this timer: the default 90000 ms gives "no picture
    // within 90 s".
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [this, reply, address, options] {
        abortWith(address, reply, QStringLiteral("no picture within %1 s").arg(options.deadlineMs / 1000));
    });
    deadline->start(options.deadlineMs);
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, address] { finished(address, reply); });
}

void PictureFetcher::decodeFailed(const std::shared_ptr<PictureRequest> &request, const QString &address, QSize frame,
                                  PictureLoader::Source source, const QString &description)
{
    // Removed before fetching again, so that fetch() misses the cache and the new bytes come with
    // Source::network. If those fail too, the request ends here instead of going round again.
    m_cache->remove(address);
    if (source == PictureLoader::Source::diskCache)
        fetch(request, address, frame);
    else
        PictureLoader::fail(request, address, description);
}

void PictureFetcher::drop(const QString &address)
{
    auto found = m_transfers.find(address);
    if (found == m_transfers.end())
        return;
    for (const Waiter &waiter : std::as_const(found->waiters)) {
        const auto request = waiter.request.lock();
        if (request && !request->isFinished())
            return;
    }
    // Set before abort(), which emits the reply's finished signal: the handler reads the flag and
    // removes the entry, so found must not be used afterwards.
    found->cancelled = true;
    found->reply->abort();
}

bool PictureFetcher::looksLikePicture(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

void PictureFetcher::abortWith(const QString &address, QNetworkReply *reply, const QString &failure)
{
    // Ignores a reply that no longer owns the entry and keeps the first failure text. The text is
    // stored before the abort so that finished() reports it and not the cancellation.
    auto found = m_transfers.find(address);
    if (found == m_transfers.end() || found->reply != reply || !found->failure.isEmpty())
        return;
    found->failure = failure;
    reply->abort();
}

QString PictureFetcher::describe(QNetworkReply *reply)
{
    // The status goes first, so a 404 reads "HTTP status 404" and not the name of a Qt error. It
    // is not valid when no HTTP answer came, as with a refused connection.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP status %1").arg(status.toInt());
    if (reply->error() == QNetworkReply::NoError)
        return {};
    // The enum's name: Qt's own error texts repeat the full address, query included.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
    return name ? QString::fromLatin1(name) : QStringLiteral("network error %1").arg(int(reply->error()));
}

void PictureFetcher::finished(const QString &address, QNetworkReply *reply)
{
    reply->deleteLater();
    // A stopped transfer may have been replaced by a new one for the same address; its late reply
    // must not touch the new entry.
    auto found = m_transfers.find(address);
    if (found == m_transfers.end() || found->reply != reply)
        return;
    Transfer transfer = std::move(*found);
    m_transfers.erase(found);

    QList<std::shared_ptr<PictureRequest>> waiting;
    QList<QSize> frames;
    // waiting and frames stay in step by index; requests released or finished meanwhile fall out.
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
    // An abort leaves a network error on the reply as well, so the causes known here are asked
    // before describe().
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
    // Bytes in no known format are not stored, yet still go to the decoders, whose error text then
    // ends the request.
    if (looksLikePicture(bytes))
        m_cache->store(address, bytes);
    for (qsizetype i = 0; i < waiting.size(); ++i)
        m_loader->decode(waiting[i], address, frames[i], bytes, PictureLoader::Source::network);
}

} // namespace quenvia
