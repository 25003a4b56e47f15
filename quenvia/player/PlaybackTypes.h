#pragma once
#include "platform/media/PlaybackEngine.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia {

// The engine as QML sees it: the players' view models hand it to the video surfaces.
struct PlaybackEngineForeign
{
    Q_GADGET
    QML_FOREIGN(quenvia::PlaybackEngine)
    QML_NAMED_ELEMENT(PlaybackEngine)
    QML_UNCREATABLE("Engines are made by the players' view models")
};

} // namespace quenvia
