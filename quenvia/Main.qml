pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quenvia

// The one window. Its first frame is the plain background; the root view (and
// with it the start-up load) comes right after. The scene is laid out at
// 1920 × 1080 and scaled to the window.
Window {
    id: window

    property bool fullScreen: true
    // Set once the first frame is on screen.
    property bool started: false
    // "picker", "content" or "error": the root screen on show.
    property string rootScreen: ""

    width: 1920
    height: 1080
    visibility: fullScreen ? Window.FullScreen : Window.Windowed
    visible: true
    color: Theme.backgroundColor
    title: "Quenvia"

    AppViewModel {
        id: appViewModel
    }

    Item {
        id: scene
        width: 1920
        height: 1080
        anchors.centerIn: parent
        scale: Math.min(window.width / 1920, window.height / 1080)

        // Loaded by URL so that nothing of the screens is built before the first frame.
        Loader {
            id: root
            anchors.fill: parent
            focus: true
        }

        Connections {
            target: root.item
            ignoreUnknownSignals: true
            function onScreenShown(name) { window.rootScreen = name }
        }
    }

    // After the first frame (the plain background) the root view comes; its
    // idle placeholder starts the load.
    onStartedChanged: {
        if (!started || root.status !== Loader.Null)
            return
        root.setSource("shell/RootView.qml", {appViewModel: appViewModel})
    }
}
