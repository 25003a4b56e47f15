#include "platform/media/MediaAddress.h"

#include <QRegularExpression>

namespace quenvia {

bool isPlayableAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QString loggableAddress(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString withoutAddressQueries(const QString &text)
{
    // scheme://… up to the first "?" or "#": keep that part, drop the rest of the address.
    static const QRegularExpression address(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^\s?#'"<>]*)[?#][^\s'"<>]*)"));
    static const QRegularExpression userInfo(QStringLiteral(R"((://)[^\s/?#@'"<>]*@)"));
    QString result = text;
    result.replace(address, QStringLiteral("\\1"));
    result.replace(userInfo, QStringLiteral("\\1"));
    return result;
}

} // namespace quenvia
