#pragma once
#include "dto/WireCodec.h"

#include <QHashFunctions>
#include <QUrl>

namespace quenvia {

// One picture a screen can load, with the pixel size the service gave for it.
// A value: equal when address, width and height are all equal.
struct ImageModel
{
    QUrl url;
    double width = 0;
    double height = 0;

    ImageModel() = default;
    ImageModel(QUrl url, double width, double height);

    bool operator==(const ImageModel &) const = default;

    // All three keys required; "url" must be an http or https address.
    static constexpr auto wireFields()
    {
        return std::tuple{wire::field("url", &ImageModel::url), wire::field("width", &ImageModel::width),
                          wire::field("height", &ImageModel::height)};
    }
};

size_t qHash(const ImageModel &image, size_t seed = 0) noexcept;

} // namespace quenvia

template <>
struct std::hash<quenvia::ImageModel>
{
    size_t operator()(const quenvia::ImageModel &image) const noexcept { return quenvia::qHash(image); }
};
