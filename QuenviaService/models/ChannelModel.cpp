/*
 * Builds a channel either from ready values or from the service's record, the second going through
 * the first. Neither sets currentProgram.
 */
#include "models/ChannelModel.h"

#include "helpers/ImageHelper.h"

namespace quenvia {

ChannelModel::ChannelModel(QUuid id, QString title, std::optional<ImageModel> icon,
                           std::optional<std::vector<ImageInfoDto>> images16x9,
                           std::optional<std::vector<ImageInfoDto>> images3x1, QString streamURL, bool isDVR)
    : id(id), title(std::move(title)), streamURL(std::move(streamURL)), isDVR(isDVR), icon(std::move(icon)),
      images16x9(std::move(images16x9)), images3x1(std::move(images3x1))
{
}

// The dto is only read: both picture lists are copied, and a missing stream address becomes an
// empty string.
ChannelModel::ChannelModel(const ChannelDto &dto)
    : ChannelModel(dto.id, dto.title, ImageHelper::bestImage(dto.images16x9, PosterSizeType::channelLogoXS),
                   dto.images16x9, dto.images3x1, dto.streamURL.value_or(QString()), dto.timeshiftDuration > 0)
{
}

} // namespace quenvia
