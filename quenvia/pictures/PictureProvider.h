#pragma once
#include "pictures/PictureLoader.h"

#include <QQuickAsyncImageProvider>
#include <QQuickImageProvider>

#include <memory>

namespace quenvia {

// The "picture" image provider: the id is the picture's address in base64url
// (see Pictures.source), the requested size is the frame it is shown in.
class PictureProvider : public QQuickAsyncImageProvider
{
public:
    explicit PictureProvider(std::shared_ptr<PictureLoader> loader);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    static QString idFor(const QString &address);
    static QString addressFor(const QString &id);

private:
    std::shared_ptr<PictureLoader> m_loader;
};

// The "symbol" image provider: our own symbol SVGs in one colour. The id is
// "<colour without #>/<symbol name>", for example "ff6b2c/chevron.forward";
// the SVG's "currentColor" takes the colour.
class SymbolProvider : public QQuickImageProvider
{
public:
    SymbolProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    // Names of the symbols we draw.
    static QStringList names();
};

} // namespace quenvia
