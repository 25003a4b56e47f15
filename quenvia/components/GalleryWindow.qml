pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quenvia

// The window of `quenvia --gallery`: the component gallery scaled to the window.
Window {
    id: window

    property string mediaBase
    property bool fullScreen: false

    width: 1920
    height: 1080
    visibility: fullScreen ? Window.FullScreen : Window.Windowed
    visible: true
    color: Theme.backgroundColor
    title: "Quenvia gallery"

    Gallery {
        anchors.centerIn: parent
        scale: Math.min(window.width / 1920, window.height / 1080)
        focus: true
        mediaBase: window.mediaBase
    }
}
