#include "helpers/MediaUrl.h"

namespace quenvia {

bool isMediaUrl(const QUrl &url)
{
    // QUrl keeps the scheme in lower case, so "HTTPS://" passes as well.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

std::optional<QUrl> parseMediaUrl(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Strict: a text with spaces or stray characters is not silently repaired into some other address.
    const QUrl url(text, QUrl::StrictMode);
    if (!isMediaUrl(url))
        return std::nullopt;
    return url;
}

QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded);
}

} // namespace quenvia
