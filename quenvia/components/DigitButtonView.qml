pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One key of the numeric keypads: a digit, or the delete symbol when `digit`
// is negative, in the keypad style (DigitKeyboardButtonStyle). Focused:
// primary-colour ground and black label; otherwise a clear ground and white
// label. While select is held the label shrinks to 0.9; the ground keeps its
// size. Every press emits clicked() and runs buttonAction, also while an
// earlier one still runs (typing is not held up).
Item {
    id: root

    property int digit: -1
    property var buttonAction
    readonly property bool isDelete: digit < 0
    readonly property bool pressed: keyHeld || tap.pressed
    property bool keyHeld: false
    readonly property color foreground: activeFocus ? "black" : "white"

    signal clicked()

    function press() {
        root.clicked()
        const action = root.buttonAction
        if (typeof action === "function")
            action()
    }

    activeFocusOnTab: true
    implicitWidth: face.width
    implicitHeight: face.height

    Rectangle {
        objectName: "ground"
        anchors.fill: parent
        color: root.activeFocus ? Theme.primaryColor : "transparent"
    }

    DigitKeyboardButtonStyle {
        id: face
        anchors.centerIn: parent
        pressed: root.pressed

        Text {
            objectName: "digit"
            anchors.centerIn: parent
            visible: !root.isDelete
            text: root.isDelete ? "" : String(root.digit)
            color: root.foreground
            font: face.font
        }

        Symbol {
            objectName: "deleteSymbol"
            anchors.centerIn: parent
            visible: root.isDelete
            name: root.isDelete ? "delete.left" : ""
            color: root.foreground
            size: 28
        }
    }

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (!event.isAutoRepeat) {
            root.keyHeld = true
            root.press()
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            if (!event.isAutoRepeat)
                root.keyHeld = false
        }
    }
    onActiveFocusChanged: if (!activeFocus) keyHeld = false

    TapHandler {
        id: tap
        onTapped: {
            root.forceActiveFocus()
            root.press()
        }
    }
}
