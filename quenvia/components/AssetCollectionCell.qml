pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A text tile for one asset collection; as wide as its title. Focused: the
// primary colour with black text; otherwise the unselected-button colour
// with white text. Selecting it opens its row's route (the collection).
CardButton {
    id: root

    required property string uri
    required property string title

    radius: 20
    width: label.implicitWidth + 32
    height: label.implicitHeight + 64

    Rectangle {
        objectName: "plate"
        anchors.fill: parent
        radius: root.radius
        color: root.activeFocus ? Theme.primaryColor : Theme.unselectedButton
    }

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        color: root.activeFocus ? Theme.black : "white"
        font: Theme.systemFont(40)
    }
}
