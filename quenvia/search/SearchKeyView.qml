pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One key of the on-screen keyboard, in the keypad key's style: marked, a
// primary-colour ground and a black label; otherwise a muted ground and a
// white label. While Return is held on it the label shrinks to 0.9.
Item {
    id: root

    property string label
    property string symbol
    property bool marked: false
    property bool held: false
    readonly property color foreground: marked ? Theme.black : "white"

    signal tapped()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.marked ? Theme.primaryColor : Theme.unselectedButton
    }

    Item {
        anchors.fill: parent
        scale: root.held || tap.pressed ? 0.9 : 1.0

        Text {
            anchors.centerIn: parent
            visible: root.symbol === ""
            text: root.label
            textFormat: Text.PlainText
            color: root.foreground
            font: Theme.font("Montserrat", root.label.length > 1 ? 28 : 34)
        }

        Symbol {
            anchors.centerIn: parent
            name: root.symbol
            color: root.foreground
            size: 30
        }
    }

    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}
