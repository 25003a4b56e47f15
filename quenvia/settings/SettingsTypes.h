#pragma once
// The settings screen's view models as QML sees them.
#include "viewmodels/settings/DeviceListModel.h"
#include "viewmodels/settings/SettingsViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

struct SettingsViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SettingsViewModel)
    QML_NAMED_ELEMENT(SettingsViewModel)
};

struct DeviceListModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::DeviceListModel)
    QML_NAMED_ELEMENT(DeviceListModel)
    QML_UNCREATABLE("Made by its view model.")
};

} // namespace quenvia::qml
