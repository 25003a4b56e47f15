pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// "Озвучка": one button per audio track, the selected one with a check mark. Choosing a track
// switches to it and resumes playback.
VODPlayerViewDialogCard {
    id: root

    required property VODPlayerViewModel viewModel

    objectName: "audioTracksMenu"
    controlCase: VODPlayerView.AudioTracksDialog
    width: 500

    onVisibleChanged: {
        if (visible)
            Later.call(root, () => (tracks.itemAt(root.viewModel.selectedTrack) ?? root).forceActiveFocus())
    }

    Item { width: 1; height: 64 }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Озвучка"
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font("Montserrat-Bold", 40)
    }

    Item { width: 1; height: 20 }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20

        Repeater {
            id: tracks
            model: root.viewModel.audioTracks

            CustomButtonView {
                required property string modelData
                required property int index
                objectName: "audioTrack" + index
                text: modelData
                icon: index === root.viewModel.selectedTrack ? "checkmark" : ""
                fixedWidth: 372
                textSize: 40
                onClicked: {
                    root.viewModel.selectAudioTrack(index)
                    root.viewModel.play()
                }
            }
        }
    }

    Item { width: 1; height: 64 }
}
