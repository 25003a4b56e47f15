pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The face of the small landscape card (455 × 255): the poster darkened
// towards the bottom, the title and the optional subtitle at the bottom left
// and, when the asset has a resume position and a duration above 0, a bar
// along the bottom, inside the card's rounded focus frame. `posterTitle` is
// the picture's placeholder text.
Item {
    id: root

    property string title
    property string subTitle
    property string posterUrl
    property string posterTitle
    // Not a number: absent.
    property real duration: NaN
    property real bookmarkPosition: NaN
    readonly property bool showsProgress: isFinite(duration) && duration > 0 && isFinite(bookmarkPosition)

    implicitWidth: 455
    implicitHeight: 255

    ImageView {
        anchors.fill: parent
        visible: root.posterUrl !== ""
        title: root.posterTitle
        url: root.posterUrl
    }

    Rectangle {
        anchors.fill: parent
        visible: root.posterUrl !== ""
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: "black" }
        }
    }

    // The bar keeps clear of the focus frame: its rounded corners and its edge.
    readonly property real progressInset: 12
    readonly property real progressGap: 8

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bottomPadding: root.showsProgress ? root.progressGap : 0

        Text {
            objectName: "title"
            x: 20
            width: parent.width - 40
            bottomPadding: root.subTitle !== "" ? 6 : 20
            wrapMode: Text.Wrap
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 28)
        }

        Text {
            objectName: "subTitle"
            x: 20
            width: parent.width - 40
            visible: root.subTitle !== ""
            bottomPadding: 20
            elide: Text.ElideRight
            text: root.subTitle
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat", 28)
        }

        ProgressBarView {
            objectName: "progress"
            x: root.progressInset
            width: parent.width - 2 * root.progressInset
            height: 6
            visible: root.showsProgress
            currentPosition: root.showsProgress ? root.bookmarkPosition / root.duration : 0
        }
    }
}
