pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// Shows what a screen's load state calls for: idle starts the load, loading
// shows the progress indicator, failed shows the error view with its retry,
// loaded shows the screen's own content. The screen says what load and retry
// do (its view model's commands); the host never calls a view model itself.
//
//     StateHost {
//         anchors.fill: parent
//         focus: true
//         status: viewModel.state
//         onLoad: viewModel.loadData()
//         onRetry: viewModel.retry()
//         loaded: Component { MyContent { focus: true } }
//     }
FocusScope {
    id: root

    // A ViewModelStatus value: ViewModelStatus.Idle, .Loading, .Loaded or .Failed.
    required property int status
    // What is shown once loaded; it gets the focus when it asks for it.
    property Component loaded: null
    property string tryAgainText: "Попробовать еще раз"
    // The error view's line; empty for its own.
    property string errorMessage: ""
    // False: loading shows an empty area (the detail pages), not the progress indicator.
    property bool showsProgress: true
    // The item shown for the current status (the loaded content, the error view, …).
    readonly property Item item: content.item

    // The idle branch is on show: start the load. Emitted once per idle spell.
    signal load()
    // The error view's button was pressed.
    signal retry()
    // The error view is on show.
    signal failedShown()

    ComponentView {
        id: content
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (root.status) {
            case ViewModelStatus.Idle:
                return idleComponent
            case ViewModelStatus.Loading:
                return loadingComponent
            case ViewModelStatus.Failed:
                return failedComponent
            default:
                return root.loaded
            }
        }
    }

    Component {
        id: idleComponent
        Item {
            // Later, so the switch to loading does not happen while this is being made.
            Timer {
                interval: 0
                running: true
                onTriggered: root.load()
            }
        }
    }

    Component {
        id: loadingComponent
        Item {
            ProgressIndicator {
                visible: root.showsProgress
                anchors.centerIn: parent
            }
        }
    }

    Component {
        id: failedComponent
        ErrorView {
            focus: true
            tryAgainText: root.tryAgainText
            onTryAgain: root.retry()
            Component.onCompleted: {
                if (root.errorMessage !== "")
                    message = root.errorMessage
                root.failedShown()
            }
        }
    }
}
