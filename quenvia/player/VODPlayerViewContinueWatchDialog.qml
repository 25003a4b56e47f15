pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// Asked when the bookmark is 73 hours old or older, with the player paused at it.
FocusScope {
    id: root

    required property VODPlayerViewModel viewModel

    objectName: "continueWatchDialog"

    onVisibleChanged: {
        if (visible)
            Later.call(root, () => continueButton.forceActiveFocus())
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Column {
        anchors.centerIn: parent
        spacing: 40

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Вы хотите продолжить просмотр?"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 64)
        }

        CustomButtonView {
            id: continueButton
            objectName: "continueWatchButton"
            property int controlCase: VODPlayerView.ContinueWatchBtn
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Продолжить просмотр"
            fixedWidth: 600
            textSize: 40
            onClicked: root.viewModel.play()
        }

        CustomButtonView {
            objectName: "startOverButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Начать сначала"
            fixedWidth: 600
            textSize: 40
            onClicked: {
                root.viewModel.seekTo(0)
                root.viewModel.play()
            }
        }
    }
}
