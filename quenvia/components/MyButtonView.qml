pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A large 536 × 156 tile of the personal tab: a title and a short
// description in white on a gradient from startColor to endColor (plain
// endColor from 60 % of the width on). A press emits clicked().
CardButton {
    id: root

    property string title
    property string description
    property color startColor: Theme.primaryColor
    property color endColor: Theme.unselectedButton

    width: 536
    height: 156
    clipContent: true

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.startColor }
            GradientStop { position: 0.6; color: root.endColor }
        }
    }

    Text {
        id: titleText
        objectName: "title"
        x: (root.width - 459) / 2
        y: 20
        width: 459
        elide: Text.ElideRight
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font("Montserrat-SemiBold", 40)
    }

    Text {
        objectName: "description"
        x: titleText.x
        anchors.top: titleText.bottom
        anchors.topMargin: 12
        width: 459
        height: 64
        clip: true
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        text: root.description
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(26)
    }
}
