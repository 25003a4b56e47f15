pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The standard button: a text on a plate that turns the primary colour while
// focused. Its width follows the text unless fixedWidth is given.
CardButton {
    id: root

    property string text
    property real textSize: 32
    property real fixedWidth: -1

    implicitWidth: fixedWidth > 0 ? fixedWidth : label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 36
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.activeFocus ? Theme.primaryColor : Theme.unselectedButton
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: root.activeFocus ? Theme.black : "white"
        font: Theme.systemFont(root.textSize)
    }
}
