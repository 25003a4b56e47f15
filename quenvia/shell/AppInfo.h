#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "constants/UrlsConst.h"

namespace quenvia {

// Compiled-in facts the screens show.
class AppInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString siteUrl READ siteUrl CONSTANT)

public:
    using QObject::QObject;

    // The root of the service's web site, where profiles are managed.
    static QString siteUrl() { return UrlsConst::siteUrl; }
};

} // namespace quenvia
