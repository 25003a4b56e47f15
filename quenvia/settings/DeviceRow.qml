pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One device of the account on the settings screen: its kind's icon, its
// name, what it is and runs, and a mark on this device. Shown only; `current`
// frames the row the list's focus is on.
Rectangle {
    id: root

    required property string name
    required property string details
    required property string icon
    required property bool isCurrent
    property bool current: false

    implicitHeight: 124
    radius: 20
    color: Theme.blackMidnight
    border.width: 4
    border.color: root.current ? "white" : "transparent"

    Symbol {
        id: kindIcon
        objectName: "deviceIcon"
        x: 32
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 56
        square: true
        color: "white"
    }

    Column {
        x: kindIcon.x + kindIcon.width + 32
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - x - 32
        spacing: 6

        Row {
            width: parent.width
            spacing: 16

            Text {
                id: nameText
                objectName: "deviceName"
                width: Math.min(implicitWidth, parent.width - (currentMark.visible ? currentMark.width + 16 : 0))
                text: root.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font: Theme.font("Montserrat-SemiBold", 32)
            }

            Text {
                id: currentMark
                objectName: "currentDeviceMark"
                visible: root.isCurrent
                anchors.baseline: nameText.baseline
                text: "Это устройство"
                textFormat: Text.PlainText
                color: Theme.primaryColor
                font: Theme.font("Montserrat", 26)
            }
        }

        Text {
            objectName: "deviceDetails"
            width: parent.width
            visible: text.length > 0
            text: root.details
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textMuted
            font: Theme.font("Montserrat", 26)
        }
    }
}
