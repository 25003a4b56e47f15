pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A row of digit keys (1 to 9, then 0, from the view model's pad) with the
// delete key at its end; Left and Right move along it. Digits and Backspace
// typed on a keyboard count as presses. Initial focus: the first key.
FocusScope {
    id: root

    required property DigitPadModel digits
    // The key that has (or gets) the focus: 0 to 9 the digits, 10 the delete key.
    property int current: 0
    // Keys are square, large enough to read across a room.
    property real keySize: 80

    signal digitTyped(int digit)
    signal deleteTyped()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: 16

        Repeater {
            id: keys
            model: root.digits
            delegate: DigitButtonView {
                required property int index
                required property int value
                objectName: "digitKey" + value
                width: root.keySize
                height: root.keySize
                digit: value
                focus: root.current === index
                onActiveFocusChanged: if (activeFocus) root.current = index
                onClicked: root.digitTyped(value)
            }
        }

        DigitButtonView {
            objectName: "deleteKey"
            width: root.keySize
            height: root.keySize
            focus: root.current === keys.count
            onActiveFocusChanged: if (activeFocus) root.current = keys.count
            onClicked: root.deleteTyped()
        }
    }

    Keys.onLeftPressed: (event) => {
        event.accepted = root.current > 0
        if (event.accepted)
            root.current -= 1
    }
    Keys.onRightPressed: (event) => {
        event.accepted = root.current < keys.count
        if (event.accepted)
            root.current += 1
    }
    Keys.onPressed: (event) => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            event.accepted = true
            root.digitTyped(event.key - Qt.Key_0)
        } else if (event.key === Qt.Key_Backspace) {
            event.accepted = true
            root.deleteTyped()
        }
    }
}
