pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The face of the portrait card: the poster with its rating badge in the
// upper right part, or only the title when the asset has no poster.
Item {
    id: root

    property string title
    property string posterUrl
    // Not a number: no rating.
    property real kinopoiskRating: NaN

    implicitWidth: 215
    implicitHeight: 325

    ImageView {
        anchors.fill: parent
        visible: root.posterUrl !== ""
        title: root.title
        url: root.posterUrl
    }

    AssetRatingView {
        objectName: "rating"
        anchors.centerIn: parent
        visible: root.posterUrl !== "" && !isNaN(root.kinopoiskRating)
        rating: root.kinopoiskRating
        xOffset: 65
        yOffset: -126
    }

    Text {
        objectName: "titleOnly"
        anchors.fill: parent
        anchors.margins: 12
        visible: root.posterUrl === ""
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: "white"
        font: Theme.systemFont(28)
    }
}
