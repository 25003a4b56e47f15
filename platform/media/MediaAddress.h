#pragma once
#include <QString>
#include <QUrl>

#include <optional>

namespace quenvia {

// The one rule for the addresses of pictures and streams, used by the wire codec, the picture loader
// and the playback engine: http or https (in any case) with a host.
bool isMediaAddress(const QUrl &url);

// The text as a media address, or none for any other text (empty, malformed, another scheme, no host).
// Strict by default: a text with spaces or stray characters is not silently repaired into some other
// address. The app's own texts (a QML url turned into a string) are decoded for reading and take
// QUrl::TolerantMode.
std::optional<QUrl> mediaAddress(const QString &text, QUrl::ParsingMode mode = QUrl::StrictMode);

// The address as a log line may show it: no user info, query or fragment (they may carry a signature),
// fully encoded, so that an address is one token of plain ASCII in the line.
QString loggableAddress(const QUrl &url);
// The same for a text; a text that does not parse is cut at its first "?" or "#".
QString loggableAddress(const QString &text);

// A text with every address in it cut before its query or fragment.
QString withoutAddressQueries(const QString &text);

} // namespace quenvia
