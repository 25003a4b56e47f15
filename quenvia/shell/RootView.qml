pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The root of the scene: follows the start-up load — the idle placeholder
// that starts it, the progress indicator, the error view with its retry — then
// shows the profile picker or the content root.
FocusScope {
    id: root

    // The window's Loader hands its focus on only to an item that asks for it.
    focus: true

    required property AppViewModel appViewModel

    signal screenShown(string name)

    StateHost {
        id: host
        anchors.fill: parent
        focus: true
        status: root.appViewModel.state
        onLoad: root.appViewModel.loadData()
        onRetry: root.appViewModel.retry()
        onFailedShown: root.screenShown("error")
        loaded: root.appViewModel.screenState === AppViewModel.Content ? contentComponent : pickerComponent
    }

    Component {
        id: pickerComponent
        ProfilePickerView {
            focus: true
            appViewModel: root.appViewModel
            Component.onCompleted: root.screenShown("picker")
        }
    }

    Component {
        id: contentComponent
        ContentView {
            focus: true
            appViewModel: root.appViewModel
            Component.onCompleted: root.screenShown("content")
        }
    }
}
