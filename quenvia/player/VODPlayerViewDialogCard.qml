pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The frame of the audio-track menu and the complaint dialog: a vertical stack on the background
// colour, clipped to a rounded rectangle, forming a focus section of a fixed width.
FocusScope {
    id: root

    default property alias content: stack.data
    property int controlCase: VODPlayerView.None

    implicitHeight: stack.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.backgroundColor
    }

    Column {
        id: stack
        width: parent.width
    }

    // Focus stays in the card while it is shown.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down || event.key === Qt.Key_Left
                || event.key === Qt.Key_Right) {
            SpatialNavigator.move(root, event.key)
            event.accepted = true
        }
    }
}
