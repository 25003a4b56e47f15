pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The paused controls: the swipe surface over the progress bar with the times, and the buttons row
// (audio, episodes for an episode, bitrate, complaint) once the item's audio tracks are known.
// Takes the focus on the swipe surface when it appears.
Item {
    id: root

    required property VODPlayerViewModel viewModel
    property bool progressBarFocused: false

    objectName: "controlsPanel"

    function focusProgressBar() {
        swipeSurface.forceActiveFocus()
    }

    onVisibleChanged: {
        if (visible)
            Later.call(root, root.focusProgressBar)
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 60
        anchors.right: parent.right
        anchors.rightMargin: 60
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        spacing: 16

        // The focus target of the progress bar: a sideways flick on it (faster than 600 points per
        // second, held to ±10000) moves the pending position while paused.
        NewSwipeView {
            id: swipeSurface
            objectName: "swipeSurface"
            property int controlCase: VODPlayerView.ProgressBar
            width: parent.width
            height: 120
            activeFocusOnTab: true
            KeyNavigation.down: audioButton
            onTestSwiped: (velocity) => root.viewModel.swipe(velocity, root.progressBarFocused)

            // A horizontal wheel (or a plain one) steps the pending position: a notch is a flick of 1000.
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                    if (delta !== 0)
                        root.viewModel.swipe(delta > 0 ? 1000 : -1000, root.progressBarFocused)
                }
            }
        }

        Row {
            width: parent.width
            spacing: 16
            bottomPadding: 20

            SliderView {
                id: slider
                objectName: "progressSlider"
                width: parent.width - timeLeft.width - parent.spacing
                isFocused: root.progressBarFocused
                currentPosition: root.viewModel.currentProgress
                hasNextPosition: root.viewModel.hasNextProgressPosition
                nextPosition: root.viewModel.nextProgressPosition
                timeLabel: root.viewModel.positionText
            }

            Text {
                id: timeLeft
                objectName: "timeLeft"
                topPadding: 38
                text: " -" + root.viewModel.timeLeftText
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat", 36)
            }
        }

        FocusScope {
            id: buttonsRow
            objectName: "buttonsRow"
            width: parent.width
            height: audioButton.height
            visible: root.viewModel.hasAudioTracks

            // Up from any button goes back to the swipe surface.
            Keys.onUpPressed: root.focusProgressBar()

            Row {
                spacing: 40

                CustomButtonView {
                    id: audioButton
                    objectName: "audioTracksButton"
                    KeyNavigation.right: episodesButton
                    property int controlCase: VODPlayerView.AudioTracksBtn
                    text: "Озвучка"
                    prependIcon: "text.bubble"
                    textSize: 40
                    onClicked: root.viewModel.isAudioTracksDialog = true
                }

                CustomButtonView {
                    id: episodesButton
                    objectName: "episodesButton"
                    KeyNavigation.right: bitrateButton
                    property int controlCase: VODPlayerView.EpisodesBtn
                    visible: root.viewModel.isEpisode
                    text: "Эпизоды"
                    prependIcon: "list"
                    textSize: 40
                    onClicked: root.viewModel.showEpisodes()
                }

                CustomButtonView {
                    id: bitrateButton
                    objectName: "bitrateButton"
                    KeyNavigation.right: complaintButton
                    property int controlCase: VODPlayerView.DiagnosticBtn
                    text: root.viewModel.isShowBitrate ? "Скрыть битрейт" : "Показать битрейт"
                    prependIcon: "gear"
                    textSize: 40
                    onClicked: root.viewModel.isShowBitrate = !root.viewModel.isShowBitrate
                }
            }

            CustomButtonView {
                id: complaintButton
                objectName: "complaintButton"
                property int controlCase: VODPlayerView.ComplaintBtn
                anchors.right: parent.right
                prependIcon: "exclamationmark.circle"
                textSize: 40
                onClicked: root.viewModel.isComplaintDialog = true
            }
        }
    }
}
