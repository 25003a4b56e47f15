pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The live channel player: the video with the programme bar while it is due, the channel's error text
// instead of a black picture, and the inactivity stop with its continue button. A sideways flick, Left
// and Right, and the channel keys switch channels. Initial focus: the screen itself (the continue
// button while stopped for inactivity).
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    required property string channelId

    property bool shown: false

    focus: true

    TVPlayerViewModel {
        id: viewModel
        objectName: "tvPlayerViewModel"
        onInactivityStopped: continueButton.forceActiveFocus()
    }

    function setShown(value: bool) {
        if (value === shown)
            return
        shown = value
        if (value)
            viewModel.appear(root.channelId)
        else
            viewModel.disappear()
    }

    onVisibleChanged: setShown(visible)
    Component.onCompleted: setShown(visible)
    Component.onDestruction: viewModel.disappear()

    Timer {
        interval: 1000
        repeat: true
        running: root.shown
        onTriggered: viewModel.tick()
    }

    // Covered by the video wherever the surface paints itself.
    Rectangle {
        anchors.fill: parent
        visible: !core.opaque
        color: Theme.backgroundColor
    }

    TVPlayerCoreView {
        id: core
        objectName: "tvPlayerCore"
        anchors.fill: parent
        engine: viewModel.engine
        handlesSwipes: true
        onSwiped: velocity => viewModel.swipe(velocity)
    }

    // The error text stands on the background once the picture is gone, and on a dimmed card over a
    // channel that goes on playing.
    Rectangle {
        anchors.centerIn: errorText
        width: errorText.paintedWidth + 80
        height: errorText.paintedHeight + 48
        radius: 16
        color: "#b3000000"
        visible: errorText.visible
    }

    Text {
        id: errorText
        objectName: "tvPlayerError"
        anchors.centerIn: parent
        width: parent.width - 160
        visible: viewModel.errorMessage !== "" && !viewModel.isStoppedForInactivity
        text: viewModel.errorMessage
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "white"
        font: Theme.font("Montserrat-Bold", 40)
    }

    CurrentProgramView {
        objectName: "programBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 74
        visible: viewModel.isProgramBarShown && !viewModel.isStoppedForInactivity
        logoUrl: viewModel.logoUrl
        channelTitle: viewModel.channelTitle
        programTitle: viewModel.programTitle
        timeRange: viewModel.programTimeRange
        progress: viewModel.programProgress
    }

    Rectangle {
        objectName: "inactivityOverlay"
        anchors.fill: parent
        visible: viewModel.isStoppedForInactivity
        color: Theme.backgroundColor

        Column {
            anchors.centerIn: parent
            spacing: 16

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Просмотр остановлен из-за длительного отсутствия активности"
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat-Bold", 36)
            }
            Item { width: 1; height: 16 }
            CustomButtonView {
                id: continueButton
                objectName: "continueWatchBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Продолжить смотреть"
                textSize: 40
                onClicked: {
                    viewModel.continueWatching()
                    root.forceActiveFocus()
                }
            }
        }
    }

    // The remote's keys for what a flick does.
    Keys.onPressed: (event) => {
        if (viewModel.isStoppedForInactivity || event.isAutoRepeat)
            return
        switch (event.key) {
        case Qt.Key_Right:
        case Qt.Key_ChannelUp:
            viewModel.swipe(1000)
            event.accepted = true
            break
        case Qt.Key_Left:
        case Qt.Key_ChannelDown:
            viewModel.swipe(-1000)
            event.accepted = true
            break
        }
    }
}
