/*
 * Gives the fixed drawing size for a card kind, which ImageHelper uses as the target when it picks
 * a picture variant.
 */
#include "helpers/PosterSizeType.h"

namespace quenvia {

PosterSize posterSize(PosterSizeType type)
{
    switch (type) {
    case PosterSizeType::boxCover: return {215, 325};
    case PosterSizeType::banner: return {752, 421};
    case PosterSizeType::channelLogo: return {324, 112};
    case PosterSizeType::continueWatch: return {455, 255};
    case PosterSizeType::horizontalCell: return {455, 255};
    case PosterSizeType::channelBanner: return {407, 230};
    case PosterSizeType::channelLogoXS: return {40, 24};
    }
    // A value outside the enumerators gets PosterSize's defaults, 0 by 0.
    return {};
}

} // namespace quenvia
