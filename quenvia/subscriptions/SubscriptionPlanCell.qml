pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One plan: its title and price, the description, the trial and the price in
// other currencies. Selecting it runs `selected` (the app-store plans buy).
CardButton {
    id: root

    required property string title
    required property string descriptionText
    required property string price
    required property string trial
    required property string alternates
    property string actionText

    // The quieter texts on the focused card: light enough on its brown for a contrast of 4.5:1.
    readonly property color focusedMutedText: "#FFD9C7"

    width: 960
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    lifts: false

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.activeFocus ? Theme.primaryOverlayColor : Theme.backgroundDarkestColor
        border.width: root.activeFocus ? 3 : 0
        border.color: Theme.primaryColor
    }

    Column {
        id: column
        x: 32
        y: 24
        width: root.width - 64
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, priceText.implicitHeight)

            Text {
                id: titleText
                width: parent.width - priceText.implicitWidth - 24
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font: Theme.font("Montserrat-Bold", 36)
            }

            Text {
                id: priceText
                anchors.right: parent.right
                text: root.price
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat-Bold", 36)
            }
        }

        Text {
            width: parent.width
            visible: root.descriptionText.length > 0
            text: root.descriptionText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: root.activeFocus ? root.focusedMutedText : Theme.textMuted
            font: Theme.font("Montserrat", 28)
        }

        Text {
            width: parent.width
            visible: root.trial.length > 0
            text: root.trial
            textFormat: Text.PlainText
            color: root.activeFocus ? root.focusedMutedText : Theme.primaryColor
            font: Theme.font("Montserrat-SemiBold", 28)
        }

        Text {
            width: parent.width
            visible: root.alternates.length > 0 || root.actionText.length > 0
            text: root.actionText.length > 0 ? root.actionText : root.alternates
            textFormat: Text.PlainText
            color: root.activeFocus ? root.focusedMutedText : Theme.textMuted
            font: Theme.font("Montserrat", 24)
        }
    }
}
