pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One card of a profile list: the picture (its focused variant while the card
// has focus), the name and, when given, a short description below it.
CardButton {
    id: root

    property string text
    property string icon
    property string iconSelected
    // Absent (undefined or empty): no description line.
    property var description
    // The profile on show now: a check mark on the picture.
    property bool current: false

    lifts: true
    width: 260
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 220
            sourceSize.width: 220
            sourceSize.height: 220
            source: "qrc:/Quenvia/assets/" + (root.activeFocus ? root.iconSelected : root.icon) + ".svg"

            Rectangle {
                objectName: "currentMark"
                anchors.right: parent.right
                anchors.top: parent.top
                width: 64
                height: 64
                radius: 32
                color: Theme.primaryColor
                visible: root.current

                Symbol {
                    anchors.centerIn: parent
                    name: "checkmark"
                    color: Theme.black
                    size: 32
                }
            }
        }

        Text {
            objectName: "profileName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.text
            textFormat: Text.PlainText
            color: root.activeFocus ? "white" : Theme.textMuted
            font: Theme.font("Montserrat-SemiBold", 32)
        }

        Text {
            objectName: "profileDescription"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: root.description !== undefined && root.description !== null && root.description !== ""
            text: visible ? root.description : ""
            textFormat: Text.PlainText
            color: root.activeFocus ? Theme.textMutedSelected : Theme.textMuted
            font: Theme.font("Montserrat", 28)

            Rectangle {
                // A light pill behind the age mark of the focused card.
                anchors.centerIn: parent
                z: -1
                width: parent.contentWidth + 24
                height: parent.contentHeight + 4
                radius: height / 2
                color: "white"
                visible: root.activeFocus
            }
        }
    }
}
