/*
 * Holds the non-template parts of the model JSON reader and writer.
 */
#include "models/ModelJson.h"

#include "helpers/MediaUrl.h"

namespace quenvia::modeljson {

QUrl readUrl(const Json &value)
{
    // Non-text values fail in readString, before the address itself is examined.
    const auto url = parseMediaUrl(wire::readString(value));
    if (!url)
        wire::fail("not an http or https address");
    return *url;
}

OrderedJson writeUrl(const QUrl &url)
{
    // The encoded form is plain ASCII, with special characters percent-encoded.
    return OrderedJson(url.toString(QUrl::FullyEncoded).toStdString());
}

void requireObject(const Json &value)
{
    if (!value.is_object())
        wire::fail("expected an object");
}

} // namespace quenvia::modeljson
