pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A catalogue tab (home, films, series, kids): its section's rows under the
// tab bar, with the progress indicator while the first page loads and the
// error view with its retry. The tab tells its view model when it is on show
// (tab selected and not covered), which starts the first load.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    required property SectionViewModel viewModel
    // How long the tab must stay on show before its first load starts (ms).
    property int settleDelay: 250

    Binding {
        target: root.viewModel
        property: "settleDelay"
        value: root.settleDelay
    }

    function follow() {
        if (root.visible)
            root.viewModel.appear()
        else
            root.viewModel.disappear()
    }

    onVisibleChanged: follow()
    Component.onCompleted: follow()

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        id: host
        anchors.fill: parent
        focus: true
        status: root.viewModel.status
        onRetry: root.viewModel.retry()
        loaded: Component {
            ItemsetRowList {
                objectName: "rows"
                focus: true
                viewModel: root.viewModel
                onCardActivated: (route) => root.coordinator.push(route)
            }
        }
    }
}
