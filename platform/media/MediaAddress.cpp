/*
 * Decides which addresses count as media and strips the private parts of addresses before they are
 * logged. A parsed address is cleaned through QUrl; text that does not parse, or that has
 * addresses inside it, is cleaned by pattern.
 */
#include "platform/media/MediaAddress.h"

#include <QRegularExpression>

namespace quenvia {

bool isMediaAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    // A URL can be valid without a host, so the host is checked separately.
    return url.isValid()
        && (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
            || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        && !url.host().isEmpty();
}

std::optional<QUrl> mediaAddress(const QString &text, QUrl::ParsingMode mode)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, mode);
    if (!isMediaAddress(url))
        return std::nullopt;
    return url;
}

QString loggableAddress(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded);
}

QString loggableAddress(const QString &text)
{
    // Parsed in QUrl's default tolerant mode, so slightly malformed text still gets the full
    // cleaning, user info included.
    const QUrl url(text);
    if (url.isValid())
        return loggableAddress(url);
    // Cut by hand: an unparsable text may still carry a query.
    static const QRegularExpression queryStart(QStringLiteral("[?#]"));
    const qsizetype cut = text.indexOf(queryStart);
    return cut < 0 ? text : text.left(cut);
}

QString withoutAddressQueries(const QString &text)
{
    // scheme://… up to the first "?" or "#": keep that part, drop the rest of the address.
    static const QRegularExpression address(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^\s?#'"<>]*)[?#][^\s'"<>]*)"));
    // The class excludes "/", so only an "@" before the path counts as the end of user info; one
    // inside a path stays.
    static const QRegularExpression userInfo(QStringLiteral(R"((://)[^\s/?#@'"<>]*@)"));
    QString result = text;
    // Group 1 is the part before the "?" or "#". User info is removed in a second pass, which also
    // covers addresses that have no query and so did not match the first.
    result.replace(address, QStringLiteral("\\1"));
    result.replace(userInfo, QStringLiteral("\\1"));
    return result;
}

} // namespace quenvia
