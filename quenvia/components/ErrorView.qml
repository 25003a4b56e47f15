pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// What a screen shows instead of its content when its load failed: one button
// that asks the screen to try again. The error itself is not shown.
FocusScope {
    id: root

    property var error
    property string tryAgainText

    signal tryAgain()

    Column {
        anchors.centerIn: parent
        spacing: 20

        CustomButtonView {
            id: retryButton
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            focus: true
            text: root.tryAgainText
            textSize: 40
            onClicked: root.tryAgain()
        }
    }
}
