/*
 * Serves two kinds of image to Qt Quick. A picture id is decoded to its address and loaded
 * asynchronously: the request's finished signal is passed on as the response's, after which Qt
 * asks for the texture. A symbol id is split into colour and name, and its SVG from the app's
 * resources is recoloured and drawn directly in requestImage().
 */
#include "pictures/PictureProvider.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quenvia {

namespace {

class PictureResponse : public QQuickImageResponse
{
public:
    explicit PictureResponse(std::shared_ptr<PictureRequest> request)
        : m_request(std::move(request))
    {
        // A memory cache hit has called finish() before this runs; the signal still arrives
        // because its emission is queued.
        connect(m_request.get(), &PictureRequest::finished, this, &QQuickImageResponse::finished);
    }

    // A failure comes back as an empty (1 × 1, clear) picture, not as an error: the loader has
    // printed its one line, and Qt would print a second one for an error. ImageView tells the
    // two apart by the size.
    QQuickTextureFactory *textureFactory() const override
    {
        QImage image = m_request->image();
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        return QQuickTextureFactory::textureFactoryForImage(image);
    }
    void cancel() override { m_request->cancel(); }

private:
    // The fetcher holds its waiters weakly, so this reference is what keeps the request alive
    // during a transfer.
    std::shared_ptr<PictureRequest> m_request;
};

constexpr auto symbolFolder = ":/Quenvia/assets/symbols/";

} // namespace

PictureProvider::PictureProvider(std::shared_ptr<PictureLoader> loader)
    : m_loader(std::move(loader))
{
}

QQuickImageResponse *PictureProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    return new PictureResponse(m_loader->load(addressFor(id), requestedSize));
}

QString PictureProvider::idFor(const QString &address)
{
    // The URL alphabet and the missing padding keep slashes, question marks and percent signs out
    // of the id.
    return QString::fromLatin1(address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString PictureProvider::addressFor(const QString &id)
{
    // Malformed input gives an empty address, not a half-decoded one.
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::Base64UrlEncoding
                                                                          | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

SymbolProvider::SymbolProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QStringList SymbolProvider::names()
{
    QStringList list;
    const auto files = QDir(QString::fromLatin1(symbolFolder)).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : files)
        list.append(file.chopped(4));
    return list;
}

QImage SymbolProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QString colour = QLatin1Char('#') + id.left(slash);
    const QString name = id.mid(slash + 1);
    QFile file(QString::fromLatin1(symbolFolder) + name + QStringLiteral(".svg"));
    // open() stands last, so no file is opened for a bad id. Without a slash indexOf() gives -1,
    // and a slash at 0 means there is no colour; a slash inside the name could lead out of the
    // symbol folder.
    if (slash <= 0 || name.contains(QLatin1Char('/')) || !QColor::isValidColorName(colour)
        || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", QColor(colour).name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    const QSize natural = renderer.defaultSize();
    if (size)
        *size = natural;
    // A missing side follows the natural proportions: 24 × 12 asked for at width 48 becomes 48 ×
    // 24. When both sides are given they are taken as they are.
    QSize target = natural;
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        target = requestedSize;
    else if (requestedSize.width() > 0)
        target = QSize(requestedSize.width(), qMax(1, natural.height() * requestedSize.width() / qMax(1, natural.width())));
    else if (requestedSize.height() > 0)
        target = QSize(qMax(1, natural.width() * requestedSize.height() / qMax(1, natural.height())), requestedSize.height());
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the SVG does not paint them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

} // namespace quenvia
