#pragma once
// The shell's view models as QML sees them. The types live in the service
// library, free of QML; this header alone names them for the QML module.
#include "viewmodels/common/PinCodeViewState.h"
#include "viewmodels/common/ViewModelState.h"
#include "viewmodels/shell/AppViewModel.h"
#include "viewmodels/shell/ContentController.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/common/QuenviaRoute.h"
#include "viewmodels/shell/Selection.h"
#include "viewmodels/shell/UserInfo.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

struct AppViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::AppViewModel)
    QML_NAMED_ELEMENT(AppViewModel)
};

struct ContentControllerType
{
    Q_GADGET
    QML_FOREIGN(quenvia::ContentController)
    QML_NAMED_ELEMENT(ContentController)
};

struct NavigationCoordinatorType
{
    Q_GADGET
    QML_FOREIGN(quenvia::NavigationCoordinator)
    QML_NAMED_ELEMENT(NavigationCoordinator)
};

struct UserInfoType
{
    Q_GADGET
    QML_FOREIGN(quenvia::UserInfo)
    QML_NAMED_ELEMENT(UserInfo)
    QML_UNCREATABLE("The content root owns the current user.")
};

struct QuenviaRouteType
{
    Q_GADGET
    QML_FOREIGN(quenvia::QuenviaRoute)
    QML_VALUE_TYPE(quenviaRoute)
};

struct RoutesType
{
    Q_GADGET
    QML_FOREIGN(quenvia::Routes)
    QML_NAMED_ELEMENT(Routes)
    QML_SINGLETON
};

// The enums QML compares against: ViewModelStatus.Loading, RouteKind.Movie, TabSelection.Home, PinCodeView.Check.
namespace ViewModelStatusType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quenvia::ViewModelStatus)
QML_NAMED_ELEMENT(ViewModelStatus)
} // namespace ViewModelStatusType

namespace RouteKindType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quenvia::RouteKind)
QML_NAMED_ELEMENT(RouteKind)
} // namespace RouteKindType

namespace TabSelectionType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quenvia::TabSelection)
QML_NAMED_ELEMENT(TabSelection)
} // namespace TabSelectionType

namespace PinCodeViewType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quenvia::PinCodeView)
QML_NAMED_ELEMENT(PinCodeView)
} // namespace PinCodeViewType

} // namespace quenvia::qml
