pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The PIN code screen of a route: checks, reminds, sets or removes a
// profile's PIN code (see ProfilePinCodeViewModel). Initial focus: the first
// key of the pad.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    required property string checkProfileId
    required property string nextProfileId
    required property date lastCallDate
    required property int viewState
    required property string descriptionText

    ProfilePinCodeViewModel {
        id: pinViewModel
        coordinator: root.coordinator
        userInfo: root.userInfo
        checkProfileId: root.checkProfileId
        nextProfileId: root.nextProfileId
        lastCallDate: root.lastCallDate
        viewState: root.viewState
        descriptionText: root.descriptionText
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        anchors.fill: parent
        focus: true
        status: pinViewModel.state
        onLoad: pinViewModel.loadData()
        onRetry: pinViewModel.retry()
        loaded: Component {
            ProfilePinCodePanel {
                focus: true
                viewModel: pinViewModel
            }
        }
    }

    onVisibleChanged: visible ? pinViewModel.appear() : pinViewModel.disappear()
    Component.onCompleted: if (visible) pinViewModel.appear()
    Component.onDestruction: pinViewModel.disappear()
}
