#pragma once
#include "dto/WireCodec.h"
#include "dto/enums/ImageFormatDto.h"

namespace quenvia {

// One picture of an image list. The list keeps the array order; order is only carried.
struct ImageInfoDto
{
    qint64 width = 0;
    qint64 height = 0;
    QString url;
    std::optional<qint64> order;
    std::optional<QString> type;
    std::optional<ImageFormatDto> format;

    bool operator==(const ImageInfoDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("width", &ImageInfoDto::width),
                          wire::field("height", &ImageInfoDto::height),
                          wire::field("url", &ImageInfoDto::url),
                          wire::field("order", &ImageInfoDto::order),
                          wire::field("type", &ImageInfoDto::type),
                          wire::field("format", &ImageInfoDto::format)};
    }
};

} // namespace quenvia
