pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A person's card: the portrait photo (or the name when there is none) on a
// 215 × 325 card, the name under it (the name does not lift with the card).
// Selecting it (`clicked`) opens its row's route (the person's page).
FocusScope {
    id: root

    required property string personId
    required property string fullName
    property string photoUrl
    // The focusable card itself, for owners that move focus by hand.
    readonly property alias card: card

    signal clicked()

    width: 215
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width

        CardButton {
            id: card
            objectName: "card"
            focus: true
            width: 215
            height: 325
            platter: true
            highlight: true
            clipContent: true

            onClicked: root.clicked()

            PersonVCoreView {
                anchors.fill: parent
                fullName: root.fullName
                photoUrl: root.photoUrl
            }
        }

        Text {
            objectName: "name"
            width: parent.width
            // Clears the edge of the lifted card; drawn over its shadow.
            topPadding: 12 + card.height * (card.liftScale - 1) / 2 + 4
            z: 2
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.fullName
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(28)
        }
    }
}
