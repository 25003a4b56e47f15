pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The title line of rows and grids: the title, then a chevron. Display only.
Row {
    id: root

    property string title

    spacing: 16

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(40, Font.DemiBold)
    }

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.forward"
        color: Theme.primaryColor
        size: 32
    }
}
