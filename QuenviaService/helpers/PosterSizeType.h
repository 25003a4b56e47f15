#pragma once

namespace quenvia {

// The drawing sizes of the card kinds, so that cards and models ask for the same picture variant.
enum class PosterSizeType {
    boxCover,
    banner,
    channelLogo,
    continueWatch,
    horizontalCell,
    channelBanner,
    channelLogoXS,
};

struct PosterSize
{
    double width = 0;
    double height = 0;
};

PosterSize posterSize(PosterSizeType type);

} // namespace quenvia
