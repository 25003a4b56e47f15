pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The programme bar: the channel's logo (or its title), the programme's title, its hours and how far
// it has got, on a bordered plate.
Rectangle {
    id: root

    property url logoUrl
    property string channelTitle
    property string programTitle
    property string timeRange
    property real progress: 0

    width: 1024
    height: 178
    radius: 16
    color: Theme.backgroundColor
    border.color: "white"
    border.width: 3
    clip: true

    Row {
        anchors.centerIn: parent
        spacing: 28

        Item {
            width: 324
            height: 112
            anchors.verticalCenter: parent.verticalCenter

            // Through the app's picture loader, which trusts the app's certificate authorities.
            ImageView {
                id: logo
                objectName: "programLogo"
                anchors.fill: parent
                anchors.leftMargin: 18
                visible: loaded
                url: String(root.logoUrl)
                // Whole, not cut to the frame and spilling over the programme's title.
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "programChannelTitle"
                anchors.left: parent.left
                anchors.leftMargin: 36
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                // Also while the logo loads or when it cannot be loaded. Free height: a longer
                // title takes a second line rather than losing its end.
                visible: !logo.loaded
                text: root.channelTitle
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.font("Montserrat-Bold", 40)
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Text {
                objectName: "programTitle"
                width: 606
                height: 46
                text: root.programTitle
                textFormat: Text.PlainText
                color: "white"
                elide: Text.ElideRight
                font: Theme.font("Montserrat-Bold", 40)
            }
            Item { width: 1; height: 6 }
            Text {
                width: 606
                height: 37
                text: root.timeRange
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat", 32)
            }
            Item { width: 1; height: 16 }
            Rectangle {
                width: 606
                height: 4
                color: Theme.progressBarBackgroundColor
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.progress))
                    height: parent.height
                    color: Theme.primaryColor
                }
            }
        }
    }
}
