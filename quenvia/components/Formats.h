#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quenvia {

// Texts the cards format, shared with the detail pages.
class Formats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A rating with one decimal, as printf's "%.1f" writes it: 7 → "7.0", 8.56 → "8.6".
    Q_INVOKABLE static QString rating(double value);
};

} // namespace quenvia
