#pragma once
#include <QString>
#include <QUrl>

#include <optional>

namespace quenvia {

// Pictures and streams are loaded only from http or https addresses with a host.
// Returns the parsed address, or none for any other text (empty, malformed, another scheme).
std::optional<QUrl> parseMediaUrl(const QString &text);

bool isMediaUrl(const QUrl &url);

// The address as it may appear in a log line: no user info, query or fragment (they may carry a signature).
QString loggableUrl(const QUrl &url);

} // namespace quenvia
