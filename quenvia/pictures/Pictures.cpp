/*
 * Gives QML the image URLs of pictures and symbols, and makes sure the engine has the two
 * providers that answer them.
 */
#include "pictures/Pictures.h"

#include "pictures/PictureProvider.h"

#include <QQmlEngine>

namespace quenvia {

namespace {
const QString pictureProviderName = QStringLiteral("picture");
const QString symbolProviderName = QStringLiteral("symbol");
} // namespace

Pictures *Pictures::create(QQmlEngine *engine, QJSEngine *)
{
    install(engine);
    return new Pictures;
}

void Pictures::install(QQmlEngine *engine)
{
    // Checked first, so that a second call leaves the registered provider, and the loader it
    // holds, in place.
    if (!engine->imageProvider(pictureProviderName))
        engine->addImageProvider(pictureProviderName, new PictureProvider(PictureLoader::shared()));
    if (!engine->imageProvider(symbolProviderName))
        engine->addImageProvider(symbolProviderName, new SymbolProvider);
}

QUrl Pictures::source(const QString &address) const
{
    if (address.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://picture/") + PictureProvider::idFor(address));
}

QUrl Pictures::symbol(const QString &name, const QColor &color) const
{
    if (name.isEmpty())
        return {};
    // name() gives "#ff6b2c"; mid(1) drops the "#", which would start a URL fragment. The colour's
    // alpha is left out.
    return QUrl(QStringLiteral("image://symbol/") + color.name(QColor::HexRgb).mid(1) + QLatin1Char('/') + name);
}

bool Pictures::isFetchable(const QString &address) const
{
    return PictureLoader::isFetchable(address);
}

} // namespace quenvia
