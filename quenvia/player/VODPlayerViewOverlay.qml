pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The paused overlay: the video dimmed, the title and the subtitle at the top. Takes no focus.
Rectangle {
    id: root

    property string title
    property string subTitle
    property bool hasSubTitle: false

    color: Qt.rgba(0, 0, 0, 0.4)

    Column {
        anchors.top: parent.top
        anchors.topMargin: 60
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 160
        spacing: 8

        Text {
            objectName: "overlayTitle"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: "white"
            font: Theme.font("Montserrat-Bold", 64)
        }

        Text {
            objectName: "overlaySubTitle"
            width: parent.width
            visible: root.hasSubTitle
            text: root.subTitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "white"
            font: Theme.font("Montserrat", 28)
        }
    }
}
