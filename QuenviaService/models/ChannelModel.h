#pragma once
#include "models/EpgModel.h"
#include "models/ImageModel.h"
#include "dto/asset/ImageInfoDto.h"
#include "dto/channel/ChannelDto.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace quenvia {

// A live channel. A shared object: the channel cache, the TV tab and the live player hold the same
// instance (through ChannelModelPtr), and the TV tab sets the programme on air on it. Lists key
// channels by id; the object itself is never copied.
class ChannelModel
{
public:
    QUuid id;
    QString title;
    // Empty when the service lists none.
    QString streamURL;
    // The channel offers a time-shift window.
    bool isDVR = false;
    // Attached by the TV tab; none when built.
    std::optional<EpgModel> currentProgram;
    // The small icon, chosen from images16x9 at 40 x 24.
    std::optional<ImageModel> icon;
    // Kept for later selection.
    std::optional<std::vector<ImageInfoDto>> images16x9;
    std::optional<std::vector<ImageInfoDto>> images3x1;

    ChannelModel(QUuid id, QString title, std::optional<ImageModel> icon,
                 std::optional<std::vector<ImageInfoDto>> images16x9,
                 std::optional<std::vector<ImageInfoDto>> images3x1, QString streamURL, bool isDVR);
    // isDVR when the time-shift window is longer than 0; the icon is the jpg nearest 40 x 24 of images16x9.
    explicit ChannelModel(const ChannelDto &dto);

    ChannelModel(const ChannelModel &) = delete;
    ChannelModel &operator=(const ChannelModel &) = delete;
};

using ChannelModelPtr = std::shared_ptr<ChannelModel>;

} // namespace quenvia
