pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The card button style shared by cards, tiles and buttons: focus lifts the
// card towards the viewer, throws a shadow and, where asked, lights its edge.
// Return (the remote's select) and a tap both trigger it.
Item {
    id: root

    default property alias content: face.data
    property real radius: 12
    // Whether the lift is drawn; cards that draw their own focus state keep it.
    property bool lifts: true
    // A plain plate behind the content (the cards' platter), and a light edge while focused.
    property bool platter: false
    property bool highlight: false
    // False while the owner's action still runs: presses are then ignored.
    property bool acceptsPress: true
    // How far focus lifts the card.
    readonly property real liftScale: 1.08
    // Content is clipped to the card's rectangle.
    property alias clipContent: face.clip

    signal clicked()

    function press() {
        if (root.enabled && root.acceptsPress)
            root.clicked()
    }

    activeFocusOnTab: true
    z: activeFocus ? 1 : 0
    scale: lifts && activeFocus ? liftScale : 1.0
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    Rectangle {
        // The shadow under a lifted card.
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.bottomMargin: -12
        radius: root.radius + 6
        color: "#000000"
        opacity: root.lifts && root.activeFocus ? 0.45 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    Rectangle {
        anchors.fill: parent
        visible: root.platter
        radius: root.radius
        color: Theme.unselectedButton
    }

    Item {
        id: face
        anchors.fill: parent
    }

    Rectangle {
        // The lit edge of the focused card, just outside it: its rounded corners cover the square
        // corners of a picture, and its inner edge follows the platter's.
        objectName: "focusFrame"
        anchors.fill: parent
        anchors.margins: -border.width
        visible: root.highlight && root.activeFocus
        radius: root.radius + border.width
        color: "transparent"
        border.color: "white"
        border.width: 4
    }

    Keys.onReturnPressed: (event) => {
        event.accepted = true
        root.press()
    }

    TapHandler {
        onTapped: {
            root.forceActiveFocus()
            root.press()
        }
    }
}
