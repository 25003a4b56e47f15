pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The app-wide alert: a title, an optional message line and the one dismiss
// button. Title and message are shown as given.
ModalLayer {
    id: root

    property string title
    // Absent (undefined or null): no message line.
    property var message

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(720, column.implicitWidth + 120)
        height: column.implicitHeight + 100
        radius: 24
        color: Theme.blackMidnight

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 28

            Text {
                objectName: "alertTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 1200)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.title
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat-Bold", 40)
            }

            Text {
                objectName: "alertMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.message !== undefined && root.message !== null
                width: Math.min(implicitWidth, 1200)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: visible ? root.message : ""
                textFormat: Text.PlainText
                color: Theme.grey
                font: Theme.systemFont(32)
            }

            CustomButtonView {
                objectName: "alertDismiss"
                anchors.horizontalCenter: parent.horizontalCenter
                focus: true
                text: "ОК"
                textSize: 32
                fixedWidth: 320
                onClicked: root.close()
            }
        }
    }
}
