#pragma once
#include <QString>
#include <QUrl>

namespace quenvia {

// Only http and https addresses with a host are handed to the decoder.
bool isPlayableAddress(const QUrl &url);

// The address as a log line may show it: no user info, query or fragment (they may carry a signature).
QString loggableAddress(const QUrl &url);

// A text with every address in it cut before its query or fragment.
QString withoutAddressQueries(const QString &text);

} // namespace quenvia
