#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// One picture of a channel genre; every member is required and the format is plain text.
struct ImageDto
{
    qint64 width = 0;
    qint64 height = 0;
    QString url;
    QString format;
    QString type;

    bool operator==(const ImageDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("width", &ImageDto::width),
                          wire::field("height", &ImageDto::height),
                          wire::field("url", &ImageDto::url),
                          wire::field("format", &ImageDto::format),
                          wire::field("type", &ImageDto::type)};
    }
};

} // namespace quenvia
