pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A web address as a QR code under a large title, with optional texts above
// and below the code. Display only: nothing in it takes focus.
Column {
    id: root

    required property string url
    required property string title
    // Absent (undefined) leaves the line out; an empty text keeps it.
    property var subheader
    property var description

    spacing: 0

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font("Montserrat-Bold", 64)
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.subheader !== undefined && root.subheader !== null
        topPadding: 12
        text: visible ? root.subheader : ""
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(36)
    }

    Item {
        id: codeBox
        anchors.horizontalCenter: parent.horizontalCenter
        width: 400
        height: 400

        QrCodeImage {
            id: code
            objectName: "qrCode"
            x: (codeBox.width - width) / 2
            y: 40
            width: 360
            height: 360
            text: root.url
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.description !== undefined && root.description !== null
        topPadding: 16
        text: visible ? root.description : ""
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(32)
    }
}
