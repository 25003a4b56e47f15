pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The full-screen on-demand player: the video with an overlay of titles and the controls panel, the
// dialogs above them, the remote's commands and the one-second tick. Playback starts whenever the
// screen becomes the visible top page and stops when it is covered or closed. Initial focus: the
// screen itself (the remote's keys reach the view model); the controls panel, a dialog or the
// episodes panel take it while shown.
FocusScope {
    id: root

    // The screen's focus targets; a bound item carries its case as `controlCase`.
    enum Control {
        None,
        AudioTracksDialog,
        AudioTracksBtn,
        ContinueWatchBtn,
        ComplaintDialog,
        ComplaintBtn,
        DiagnosticBtn,
        EpisodesBtn,
        EpisodesGrid,
        ProgressBar
    }

    required property NavigationCoordinator coordinator
    required property string assetId
    required property VODPlayerViewModel viewModel
    property int focusedElement: VODPlayerView.None
    readonly property bool progressBarFocused: focusedElement === VODPlayerView.ProgressBar

    objectName: "vodPlayerView"

    function controlName(control: int): string {
        return ["none", "audioTracksDialog", "audioTracksBtn", "continueWatchBtn", "complaintDialog",
                "complaintBtn", "diagnosticBtn", "episodesBtn", "episodesGrid", "progressBar"][control]
    }

    // The control that holds the item, None when the item lies outside every bound control.
    function controlOf(item: Item): int {
        for (let it = item; it && it !== root; it = it.parent) {
            if (it.controlCase !== undefined && it.controlCase !== VODPlayerView.None)
                return it.controlCase
        }
        return VODPlayerView.None
    }

    // The focus rules, run on every focus change and whenever a layer comes or goes: a focused item
    // that is no longer shown gives its focus up (keys then reach the screen itself); with nothing
    // focused while the panel shows, the swipe surface takes the focus.
    function checkFocus() {
        const focused = Window.activeFocusItem
        if (focused && focused !== focusSink && !focused.visible && root.visible) {
            focusSink.forceActiveFocus()
            return
        }
        const control = controlOf(focused)
        if (control === focusedElement)
            return
        focusedElement = control
        console.info(control === VODPlayerView.None ? "focus state = nil" : "focus state = " + controlName(control))
        if (control === VODPlayerView.None && viewModel.isShowControlsPanel) {
            console.info("focus state = return to default progress bar")
            controls.focusProgressBar()
        } else if (control === VODPlayerView.AudioTracksDialog || control === VODPlayerView.ComplaintDialog
                   || control === VODPlayerView.EpisodesGrid) {
            viewModel.isShowControlsPanel = false
        }
    }

    function appear() {
        if (!root.visible)
            return
        root.viewModel.start(root.assetId)
    }

    onVisibleChanged: {
        if (visible)
            appear()
        else
            viewModel.stop()
    }
    Component.onCompleted: appear()
    Component.onDestruction: viewModel.stop()

    Connections {
        target: root.Window
        function onActiveFocusItemChanged() { root.checkFocus() }
    }

    Connections {
        target: root.viewModel
        function onLayersChanged() { Later.call(root, root.checkFocus) }
        function onAudioTracksChanged() { Later.call(root, root.checkFocus) }
    }

    Connections {
        target: root.viewModel
        // The end of the asset with nothing next, or Back with nothing open: this player and the
        // players directly beneath it close.
        function onLeaveRequested() { root.coordinator.pop() }
    }

    // Runs only while the player is the visible top page.
    Timer {
        objectName: "playerTick"
        interval: 1000
        repeat: true
        running: root.visible
        onTriggered: root.viewModel.screenTick()
    }

    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Escape:
            event.accepted = true
            root.viewModel.back()
            break
        case Qt.Key_Space:
        case Qt.Key_MediaTogglePlayPause:
            event.accepted = true
            root.viewModel.playPauseCommand()
            break
        case Qt.Key_Return:
            // The remote's select on the video or the progress bar is a tap on the content.
            if (root.focusedElement === VODPlayerView.None || root.progressBarFocused) {
                event.accepted = true
                root.viewModel.playPauseCommand()
            }
            break
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (!root.viewModel.isShowPlayerOverlay
                    || (root.viewModel.isShowControlsPanel && root.progressBarFocused)) {
                event.accepted = true
                root.viewModel.moveCommand(event.key === Qt.Key_Right, root.progressBarFocused)
            } else {
                event.accepted = SpatialNavigator.move(root, event.key)
            }
            break
        case Qt.Key_Up:
        case Qt.Key_Down:
            // Between the swipe surface and the buttons row, and within a dialog.
            event.accepted = SpatialNavigator.move(root, event.key)
            break
        }
    }

    // Holds the focus while no control is shown, so the keys reach the screen.
    Item {
        id: focusSink
        focus: true
    }

    // Under the video it is covered wherever the surface paints itself.
    Rectangle {
        anchors.fill: parent
        visible: !(playerLayers.visible && video.opaque)
        color: Theme.backgroundColor
    }

    // Without rights: a spinner, then the subscriptions screen on top after a second.
    Item {
        anchors.fill: parent
        visible: root.viewModel.isNeedPurchase

        ProgressIndicator {
            anchors.centerIn: parent
        }

        Timer {
            objectName: "subscriptionDetour"
            interval: 1000
            running: parent.visible
            onTriggered: root.coordinator.push(Routes.subscriptions())
        }
    }

    Text {
        objectName: "playerError"
        anchors.centerIn: parent
        width: parent.width - 160
        visible: !root.viewModel.isNeedPurchase && root.viewModel.errorMessage !== ""
        text: root.viewModel.errorMessage
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "white"
        font: Theme.font("Montserrat-Bold", 40)
    }

    Item {
        id: playerLayers
        anchors.fill: parent
        visible: !root.viewModel.isNeedPurchase && root.viewModel.errorMessage === ""

        VideoSurface {
            id: video
            objectName: "videoSurface"
            anchors.fill: parent
            engine: root.viewModel.engine
        }

        // Covers the video until it plays where it resumes (the surface itself keeps rendering, as the
        // engine's load waits for it).
        Rectangle {
            objectName: "videoCover"
            anchors.fill: parent
            visible: !root.viewModel.isPictureShown
            color: Theme.backgroundColor
        }

        // A tap or click on the video toggles playback.
        TapHandler {
            onTapped: root.viewModel.playPauseCommand()
        }

        VODPlayerViewOverlay {
            anchors.fill: parent
            visible: root.viewModel.isShowPlayerOverlay
            title: root.viewModel.title
            subTitle: root.viewModel.subTitle
            hasSubTitle: root.viewModel.hasSubTitle
        }

        VODPlayerViewControlsPanel {
            id: controls
            anchors.fill: parent
            visible: root.viewModel.isShowControlsPanel
            viewModel: root.viewModel
            progressBarFocused: root.progressBarFocused
        }

        Text {
            objectName: "bitrateReadout"
            x: 60
            y: 64
            visible: root.viewModel.isShowBitrate
            text: root.viewModel.bitrateText
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat", 28)
        }

        VODPlayerViewAudioTracksMenu {
            anchors.centerIn: parent
            visible: root.viewModel.hasAudioTracks && root.viewModel.isAudioTracksDialog
            viewModel: root.viewModel
        }

        VODPlayerViewComplaintDialog {
            anchors.centerIn: parent
            visible: root.viewModel.isComplaintDialog
            viewModel: root.viewModel
        }

        VODPlayerViewContinueWatchDialog {
            anchors.fill: parent
            visible: root.viewModel.isContinueWatchDialog
            viewModel: root.viewModel
        }

        VODPlayerViewEpisodesPanel {
            anchors.fill: parent
            visible: root.viewModel.isShowEpisodes
            viewModel: root.viewModel
            coordinator: root.coordinator
        }
    }
}
