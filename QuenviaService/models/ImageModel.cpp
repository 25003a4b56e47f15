#include "models/ImageModel.h"

namespace quenvia {

ImageModel::ImageModel(QUrl url, double width, double height)
    : url(std::move(url)), width(width), height(height)
{
}

size_t qHash(const ImageModel &image, size_t seed) noexcept
{
    // url, width, height in that order, as the route values that carry a poster expect.
    return qHashMulti(seed, image.url, image.width, image.height);
}

} // namespace quenvia
