pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The banner card (752 × 421) of a carousel row: the poster as background
// under a gradient from the left, the rating badge and the title (two lines
// at most) at the top left. Selecting it opens its row's route (the asset's page).
CardButton {
    id: root

    required property string assetId
    required property string title
    property string posterUrl
    property real kinopoiskRating: NaN

    width: 752
    height: 421
    platter: true
    highlight: true
    clipContent: true

    ImageView {
        anchors.fill: parent
        visible: root.posterUrl !== ""
        title: root.title
        url: root.posterUrl
    }

    Rectangle {
        anchors.fill: parent
        visible: root.posterUrl !== ""
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(27 / 255, 27 / 255, 33 / 255, 0.96) }
            GradientStop { position: 0.4; color: Qt.rgba(35 / 255, 35 / 255, 49 / 255, 0.48) }
            GradientStop { position: 0.7; color: Qt.rgba(35 / 255, 35 / 255, 49 / 255, 0) }
        }
    }

    Column {
        x: 32
        y: 40
        width: parent.width - 64
        visible: root.posterUrl !== ""

        Rectangle {
            objectName: "rating"
            visible: !isNaN(root.kinopoiskRating)
            width: ratingText.implicitWidth + 16
            height: ratingText.implicitHeight + 8
            radius: 18
            color: "transparent"
            border.color: Theme.primaryColor
            border.width: 3

            Text {
                id: ratingText
                anchors.centerIn: parent
                text: Formats.rating(root.kinopoiskRating)
                textFormat: Text.PlainText
                color: Theme.primaryColor
                font: Theme.font("Montserrat-SemiBold", 32)
            }
        }

        Text {
            objectName: "title"
            width: parent.width
            topPadding: 140
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 52)
        }
    }

    Text {
        objectName: "titleOnly"
        anchors.fill: parent
        anchors.margins: 24
        visible: root.posterUrl === ""
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(32)
    }
}
