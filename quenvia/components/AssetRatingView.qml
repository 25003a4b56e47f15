pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The small rating badge laid over a poster: the rating with one decimal in
// an outlined box on a dark ground, moved by (xOffset, yOffset) from where
// its owner places it without changing its own size.
Item {
    id: root

    required property real rating
    property real xOffset: 0
    property real yOffset: 0

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 8
    transform: Translate { x: root.xOffset; y: root.yOffset }

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: 0.6
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 6
        border.color: Theme.primaryColor
        border.width: 2
    }

    Text {
        id: label
        objectName: "ratingText"
        anchors.centerIn: parent
        text: Formats.rating(root.rating)
        textFormat: Text.PlainText
        color: Theme.primaryColor
        font: Theme.font("Montserrat-SemiBold", 30)
    }
}
