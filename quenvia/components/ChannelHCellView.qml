pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A TV channel's card, 407 wide: the picture of the programme on air
// (407 × 230) with its minutes left in a badge, then the programme's title
// and the channel's name, one line each. Without a programme picture the
// channel's name stands in the box. Selecting it (`clicked`) opens its row's
// route (the channel's player).
FocusScope {
    id: root

    required property string channelId
    required property string title
    // Whether the channel has a current programme, and that programme's values.
    property bool hasProgram: false
    property string programTitle
    property string programLogoUrl
    property int minutesRemaining: 0
    readonly property alias card: card
    readonly property bool hasPicture: hasProgram && programLogoUrl !== ""

    signal clicked()

    width: 407
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width

        CardButton {
            id: card
            objectName: "card"
            focus: true
            width: 407
            height: 230
            platter: true
            highlight: true
            clipContent: true

            onClicked: root.clicked()

            ImageView {
                anchors.fill: parent
                visible: root.hasPicture
                title: root.title
                url: root.hasPicture ? root.programLogoUrl : ""
            }

            Rectangle {
                objectName: "minutesBadge"
                visible: root.hasPicture && root.minutesRemaining >= 1
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 140
                anchors.verticalCenterOffset: 75
                width: minutes.implicitWidth + 12
                height: minutes.implicitHeight + 8
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.6)

                Text {
                    id: minutes
                    anchors.centerIn: parent
                    text: root.minutesRemaining + " мин"
                    color: "white"
                    font: Theme.systemFont(20, Font.DemiBold)
                }
            }

            Text {
                anchors.fill: parent
                anchors.margins: 12
                visible: !root.hasPicture
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: root.title
                textFormat: Text.PlainText
                color: "white"
                font: Theme.systemFont(28)
            }
        }

        Text {
            objectName: "programTitle"
            width: parent.width
            visible: root.hasProgram
            topPadding: 12
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.programTitle
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.systemFont(28)
        }

        Text {
            objectName: "channelTitle"
            width: parent.width
            topPadding: 4
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(32, Font.DemiBold)
        }
    }
}
