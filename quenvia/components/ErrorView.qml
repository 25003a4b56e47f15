pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// What a screen shows instead of its content when its load failed: a line that
// says so and one button that asks the screen to try again. The error's own
// details are not shown.
FocusScope {
    id: root

    property var error
    property string tryAgainText
    // What the line says; a screen may name what failed.
    property string message: "Произошла ошибка при загрузке данных"

    signal tryAgain()

    Column {
        anchors.centerIn: parent
        spacing: 20

        Text {
            objectName: "errorMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.message
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(32)
        }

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
