pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// Stands in for a screen that is not built yet: its name and, for a pushed
// screen, the route's name.
FocusScope {
    id: root

    property string screenName
    property string routeName

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Column {
        anchors.centerIn: parent
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screenName
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 48)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.routeName !== ""
            text: root.routeName
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.systemFont(32)
        }
    }
}
