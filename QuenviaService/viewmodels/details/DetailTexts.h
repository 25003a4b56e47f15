#pragma once
#include <QObject>
#include <QString>

namespace quenvia {

// The texts the detail blocks format, for QML (one shared instance).
class DetailTexts : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "N Сезон", "N Сезона", "N Сезонов".
    Q_INVOKABLE static QString seasonCountText(int count);
    // The first 300 characters (grapheme clusters), with "..." when there were more.
    Q_INVOKABLE static QString shortDescription(const QString &description);
};

} // namespace quenvia
