pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The keypad key's style: the label it is given (the key's digit or delete
// symbol, as children) gets the keypad font, 8 px of room left and right and
// 4 px above and below, a rounded clip of radius 5, and shrinks about its
// centre to 0.9 while the key is pressed (no animation). The key's focus
// colours lie outside it, so they keep the key's full size.
//
//     DigitKeyboardButtonStyle {
//         id: face
//         pressed: key.pressed
//         Text { anchors.centerIn: parent; text: "7"; font: face.font }
//     }
Item {
    id: root

    // Whether the key is being pressed.
    property bool pressed: false
    // The font of the label: Montserrat 32, the system font at 32 without it.
    readonly property font font: Theme.font("Montserrat", 32)
    default property alias label: clip.data

    function labelSize(dimension: string): real {
        let size = 0
        for (let i = 0; i < clip.children.length; ++i) {
            const child = clip.children[i]
            if (child.visible)
                size = Math.max(size, child[dimension])
        }
        return size
    }

    implicitWidth: clip.width
    implicitHeight: clip.height

    Rectangle {
        id: clip
        objectName: "keyFace"
        anchors.centerIn: parent
        // The label's size: its shown children's (the digit or the symbol).
        width: root.labelSize("implicitWidth") + 2 * 8
        height: root.labelSize("implicitHeight") + 2 * 4
        radius: 5
        color: "transparent"
        clip: true
        scale: root.pressed ? 0.9 : 1.0
    }
}
