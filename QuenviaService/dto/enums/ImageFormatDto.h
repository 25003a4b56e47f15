#pragma once
#include "dto/WireCodec.h"

namespace quenvia {

// File format of a picture in an image list ("jpg", not "jpeg").
// Persisted and sent on the wire: add cases only at the end.
enum class ImageFormatDto {
    avif,
    webp,
    jpg,
    png,
};

template <>
struct EnumTraits<ImageFormatDto>
{
    static constexpr std::array<EnumCase<ImageFormatDto>, 4> cases{
        EnumCase<ImageFormatDto>{ImageFormatDto::avif, "avif", "avif"},
        EnumCase<ImageFormatDto>{ImageFormatDto::webp, "webp", "webp"},
        EnumCase<ImageFormatDto>{ImageFormatDto::jpg, "jpg", "jpg"},
        EnumCase<ImageFormatDto>{ImageFormatDto::png, "png", "png"},
    };
};

} // namespace quenvia
