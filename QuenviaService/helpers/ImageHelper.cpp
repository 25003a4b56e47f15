#include "helpers/ImageHelper.h"

#include "platform/media/MediaAddress.h"

#include <cmath>

namespace quenvia {

namespace {

// Distances are summed in double: exact for any real pixel size, and a hostile 64-bit value cannot
// overflow the arithmetic.
double distanceOf(const ImageInfoDto &image, std::optional<qint64> width, std::optional<qint64> height)
{
    double distance = 0;
    if (width)
        distance += std::abs(double(*width) - double(image.width));
    if (height)
        distance += std::abs(double(*height) - double(image.height));
    return distance;
}

std::optional<ImageModel> modelOf(const ImageInfoDto &image)
{
    const auto url = mediaAddress(image.url);
    if (!url)
        return std::nullopt;
    return ImageModel(*url, double(image.width), double(image.height));
}

std::optional<qint64> wholePixels(std::optional<double> points)
{
    // 2^63 itself does not fit; -2^63 does.
    if (!points || !std::isfinite(*points) || *points < -9223372036854775808.0 || *points >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(std::trunc(*points));
}

} // namespace

std::optional<ImageModel> ImageHelper::bestImage(const std::optional<std::vector<ImageInfoDto>> &images,
                                                 std::optional<qint64> width, std::optional<qint64> height,
                                                 ImageFormatDto format)
{
    if (!images || images->empty())
        return std::nullopt;
    const ImageInfoDto &first = images->front();
    // The first entry is the fallback and its plain size the score to beat. When its address is unusable
    // the score stays the same (the choice among candidates is unchanged) but there is no fallback.
    std::optional<ImageModel> result = modelOf(first);
    double score = double(first.width) + double(first.height);
    for (const ImageInfoDto &candidate : *images) {
        if (!candidate.format || *candidate.format != format)
            continue;
        const double distance = distanceOf(candidate, width, height);
        if (distance < score) {
            auto model = modelOf(candidate);
            if (!model)
                continue;
            result = std::move(model);
            score = distance;
        }
    }
    return result;
}

std::optional<ImageModel> ImageHelper::bestImageForPoints(const std::optional<std::vector<ImageInfoDto>> &images,
                                                          std::optional<double> width, std::optional<double> height,
                                                          ImageFormatDto format)
{
    return bestImage(images, wholePixels(width), wholePixels(height), format);
}

std::optional<ImageModel> ImageHelper::bestImage(const std::optional<std::vector<ImageInfoDto>> &images,
                                                 PosterSizeType size, ImageFormatDto format)
{
    const PosterSize points = posterSize(size);
    return bestImageForPoints(images, points.width, points.height, format);
}

std::optional<QString> ImageHelper::firstJpgURL(const std::optional<std::vector<ImageDto>> &images)
{
    if (!images)
        return std::nullopt;
    for (const ImageDto &image : *images) {
        if (image.format == QLatin1String("jpg"))
            return image.url;
    }
    return std::nullopt;
}

} // namespace quenvia
