pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The face of the person card (215 × 325): the portrait photo, with the full
// name as its placeholder while it loads or when it fails; without a photo the
// full name alone, centred.
Item {
    id: root

    property string fullName
    property string photoUrl

    implicitWidth: 215
    implicitHeight: 325

    ImageView {
        anchors.fill: parent
        visible: root.photoUrl !== ""
        title: root.fullName
        url: root.photoUrl
    }

    Text {
        objectName: "faceName"
        anchors.fill: parent
        anchors.margins: 12
        visible: root.photoUrl === ""
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: root.fullName
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(28)
    }
}
