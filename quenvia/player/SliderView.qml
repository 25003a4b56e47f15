pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The on-demand progress bar: the played part, the pending seek position while the viewer flicks,
// and a time label travelling above the bar with the position it describes. Reads only its
// properties; fractions 0...1.
Column {
    id: root

    property bool isFocused: false
    property real currentPosition: 0
    property string timeLabel
    // The pending seek position; hasNextPosition false when none is pending.
    property bool hasNextPosition: false
    property real nextPosition: 0

    readonly property real viewWidth: bar.width
    readonly property real labelPosition: hasNextPosition ? nextPosition : currentPosition
    // The label's leading inset: it stands just before the position, further back near the end.
    readonly property real labelOffset: hasNextPosition ? (nextPosition > 0.9 ? -134 : -67)
                                                        : (currentPosition > 0.9 ? -130 : -65)

    spacing: 8

    Item {
        width: root.width
        height: label.implicitHeight

        Text {
            id: label
            objectName: "sliderTimeLabel"
            // Never before the bar's start: near the start the inset would push it off the screen.
            x: Math.max(0, root.labelPosition * root.viewWidth + root.labelOffset)
            width: 150
            text: root.timeLabel
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: "white"
            font: Theme.font("Montserrat", 32)
        }
    }

    Item {
        id: bar
        objectName: "sliderBar"
        width: root.width
        height: 18

        Rectangle {
            id: track
            objectName: "sliderTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: root.viewWidth
            height: root.isFocused ? 12 : 8
            color: Theme.progressBarBackgroundColor
        }

        Rectangle {
            objectName: "sliderPlayed"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(1, root.currentPosition)) * root.viewWidth
            height: track.height
            color: Theme.primaryColor
        }

        Row {
            objectName: "sliderPreview"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hasNextPosition
            opacity: 0.8

            Rectangle {
                objectName: "sliderPreviewBar"
                anchors.verticalCenter: parent.verticalCenter
                // Less than the cursor's width from the start draws no bar.
                width: Math.max(0, root.nextPosition * root.viewWidth - 4)
                height: 12
                color: Theme.primaryOverlayColor
            }

            Rectangle {
                objectName: "sliderCursor"
                width: 4
                height: 18
                color: Theme.primaryOverlayColor
            }
        }
    }
}
