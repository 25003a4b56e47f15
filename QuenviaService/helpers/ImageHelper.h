#pragma once
#include "helpers/PosterSizeType.h"
#include "dto/asset/ImageDto.h"
#include "dto/asset/ImageInfoDto.h"
#include "models/ImageModel.h"

#include <optional>
#include <vector>

namespace quenvia {

// Picks the variant of a picture for the size a screen draws it at. Stateless.
class ImageHelper
{
public:
    ImageHelper() = delete;

    // Starts from the list's first entry (whatever its format) with its width + height as the score to
    // beat; every entry of the asked format whose distance (|width difference| for an asked width plus
    // |height difference| for an asked height) is strictly lower takes its place. So the first of equal
    // candidates wins, and the first entry stays when nothing comes closer than its own size.
    // None for a missing or empty list. An entry whose address is not http or https is never returned.
    static std::optional<ImageModel> bestImage(const std::optional<std::vector<ImageInfoDto>> &images,
                                               std::optional<qint64> width, std::optional<qint64> height,
                                               ImageFormatDto format);

    // The same with sizes in points: each is cut toward zero to whole pixels; a size that is not
    // finite or does not fit an integer counts as not asked.
    static std::optional<ImageModel> bestImageForPoints(const std::optional<std::vector<ImageInfoDto>> &images,
                                                        std::optional<double> width, std::optional<double> height,
                                                        ImageFormatDto format);

    // The variant for a card kind's size.
    static std::optional<ImageModel> bestImage(const std::optional<std::vector<ImageInfoDto>> &images,
                                               PosterSizeType size, ImageFormatDto format = ImageFormatDto::jpg);

    // The address text of the first entry whose format text is exactly "jpg".
    static std::optional<QString> firstJpgURL(const std::optional<std::vector<ImageDto>> &images);
};

} // namespace quenvia
