#pragma once
#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quenvia {

// QML's way to the picture loader and the symbols: gives the image sources
// for ImageView and Symbol, and on first use installs the "picture" and
// "symbol" providers on the engine.
class Pictures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Pictures *create(QQmlEngine *engine, QJSEngine *);
    // Installs the providers on an engine that has none yet.
    static void install(QQmlEngine *engine);

    // Members, not static: QML then makes the singleton (and so installs the
    // providers) before the first source is asked for.
    // The image source of a remote picture; empty for an empty address. A
    // non-http(s) address still gets a source: the loader refuses it with
    // its log line.
    Q_INVOKABLE QUrl source(const QString &address) const;
    // The image source of one of our symbols in a colour.
    Q_INVOKABLE QUrl symbol(const QString &name, const QColor &color) const;
    Q_INVOKABLE bool isFetchable(const QString &address) const;

private:
    // Not default-constructible, so QML makes it through create().
    Pictures() = default;
};

} // namespace quenvia
