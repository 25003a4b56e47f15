#pragma once
// The profile list's and the PIN code screen's view models as QML sees them.
#include "viewmodels/profiles/ProfileListModel.h"
#include "viewmodels/profiles/ProfilePinCodeViewModel.h"
#include "viewmodels/profiles/ProfilesViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

struct ProfilesViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ProfilesViewModel)
    QML_NAMED_ELEMENT(ProfilesViewModel)
};

struct ProfilePinCodeViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ProfilePinCodeViewModel)
    QML_NAMED_ELEMENT(ProfilePinCodeViewModel)
};

struct ProfileListModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ProfileListModel)
    QML_NAMED_ELEMENT(ProfileListModel)
    QML_UNCREATABLE("Made by its view model.")
};

} // namespace quenvia::qml
