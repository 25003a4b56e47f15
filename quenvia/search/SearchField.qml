pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The search field: the magnifier, the text (or the prompt "Поиск" while it is
// empty) and, while typing goes into it, a blinking caret after the text. A
// text too long for the field shows its end. Display only: the keyboards type.
Rectangle {
    id: root

    property string text
    property bool caretShown: false

    implicitHeight: 88
    radius: 14
    color: Theme.blackMidnight
    border.width: 2
    border.color: caretShown ? Theme.primaryColor : Theme.unselectedButton

    Symbol {
        id: magnifier
        anchors.left: parent.left
        anchors.leftMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        color: Theme.textMuted
        size: 36
    }

    Item {
        id: textArea
        anchors.left: magnifier.right
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true

        Text {
            id: typed
            objectName: "fieldText"
            anchors.verticalCenter: parent.verticalCenter
            // The end of a long text stays in view, next to the caret.
            x: Math.min(0, textArea.width - caret.width - 4 - implicitWidth)
            text: root.text
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat", 40)
        }

        Text {
            objectName: "prompt"
            anchors.verticalCenter: parent.verticalCenter
            x: caret.width + 8
            visible: root.text === ""
            text: "Поиск"
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.font("Montserrat", 40)
        }

        BlinkingCaret {
            id: caret
            objectName: "caret"
            anchors.verticalCenter: parent.verticalCenter
            x: typed.x + typed.implicitWidth + 2
            width: 3
            height: 48
            color: Theme.primaryColor
            backgroundColor: root.color
            running: root.caretShown
        }
    }
}
