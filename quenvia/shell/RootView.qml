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

    Loader {
        id: screen
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (root.appViewModel.state) {
            case AppViewModel.Idle:
                return idleComponent
            case AppViewModel.Loading:
                return loadingComponent
            case AppViewModel.Failed:
                return errorComponent
            default:
                return root.appViewModel.screenState === AppViewModel.Content ? contentComponent : pickerComponent
            }
        }
    }

    Component {
        id: idleComponent
        Rectangle {
            color: Theme.backgroundColor
            // Showing the placeholder starts the load; later, so the switch to
            // the progress indicator does not happen while this is being made.
            Component.onCompleted: Qt.callLater(() => root.appViewModel.loadData())
        }
    }

    Component {
        id: loadingComponent
        Item {
            ProgressIndicator {
                anchors.centerIn: parent
            }
        }
    }

    Component {
        id: errorComponent
        ErrorView {
            focus: true
            tryAgainText: "Попробовать еще раз"
            onTryAgain: root.appViewModel.retry()
            Component.onCompleted: root.screenShown("error")
        }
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
