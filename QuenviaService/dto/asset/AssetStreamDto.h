#pragma once
#include "dto/WireCodec.h"
#include "dto/ErrorDto.h"

namespace quenvia {

// The stream addresses of one asset, or the error that withholds them.
struct AssetStreamDto
{
    std::optional<QString> content;
    std::optional<QString> trailer;
    std::optional<ErrorDto> error;

    bool operator==(const AssetStreamDto &) const = default;
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("content", &AssetStreamDto::content),
                          wire::field("trailer", &AssetStreamDto::trailer),
                          wire::field("error", &AssetStreamDto::error)};
    }
};

} // namespace quenvia
