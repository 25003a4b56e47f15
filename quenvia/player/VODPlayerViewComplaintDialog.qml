pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The complaint card: the question and the five reasons. A reason is sent at once and the card
// closes; the alert that follows says whether the service took it. Playback stays paused.
VODPlayerViewDialogCard {
    id: root

    required property VODPlayerViewModel viewModel

    objectName: "complaintDialog"
    controlCase: VODPlayerView.ComplaintDialog
    width: 800

    onVisibleChanged: {
        if (visible)
            Later.call(root, () => (reasons.itemAt(0) ?? root).forceActiveFocus())
    }

    Item { width: 1; height: 64 }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 672
        text: "С чем связана проблема?"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        color: "white"
        font: Theme.font("Montserrat-Bold", 40)
    }

    Item { width: 1; height: 20 }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20

        Repeater {
            id: reasons
            model: root.viewModel.complaintReasons

            CustomButtonView {
                required property string modelData
                required property int index
                objectName: "complaintReason" + index
                text: modelData
                fixedWidth: 672
                textSize: 40
                onClicked: root.viewModel.complain(index)
            }
        }
    }

    Item { width: 1; height: 64 }
}
