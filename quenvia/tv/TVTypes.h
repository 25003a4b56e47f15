#pragma once
// The TV tab's view model and its channel row as QML sees them.
#include "viewmodels/common/ChannelRowModel.h"
#include "viewmodels/tv/TVViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

struct TVViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::TVViewModel)
    QML_NAMED_ELEMENT(TVViewModel)
};

struct ChannelRowModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ChannelRowModel)
    QML_NAMED_ELEMENT(ChannelRowModel)
    QML_UNCREATABLE("Made by its view model.")
};

} // namespace quenvia::qml
