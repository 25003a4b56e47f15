import QtQuick
import QtTest
import Quenvia

// Geometric moves between containers whose own keys do not reach each other.
Item {
    id: scene
    width: 1920
    height: 1080

    FocusScope {
        id: screen
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => event.accepted = SpatialNavigator.move(screen, event.key)

        Row {
            y: 100
            x: 200
            spacing: 40
            // 200-500 and 540-840
            CustomButtonView { id: play; width: 300; text: "Смотреть"; focus: true }
            CustomButtonView { id: favourite; width: 300; text: "В избранное" }
        }

        // Cards at 0-300, 330-630, 660-960, …
        Row {
            y: 400
            x: 0
            spacing: 30
            Repeater {
                id: cards
                model: 5
                CardButton {
                    required property int index
                    objectName: "card" + index
                    width: 300
                    height: 200
                }
            }
        }

        // A button on the right, a card of the next row below it to the left, a taller card beside it,
        // and right under the button two cards that do not show: one cut away by its clipping list,
        // one past the window's edge.
        CustomButtonView {
            id: lower
            x: 1500
            y: 700
            width: 300
            text: "Ниже"
            visible: false
        }
        CardButton {
            id: shownCard
            objectName: "shownCard"
            x: 1050
            y: 900
            width: 300
            height: 150
            visible: lower.visible
        }
        CardButton {
            id: besideCard
            x: 1150
            y: 720
            width: 300
            height: 120
            visible: lower.visible
        }
        Item {
            x: 1500
            y: 860
            width: 300
            height: 40
            clip: true
            visible: lower.visible
            CardButton { id: clippedCard; objectName: "clippedCard"; y: 60; width: 300; height: 150 }
        }
        CardButton {
            id: pastEdgeCard
            objectName: "pastEdgeCard"
            x: 1500
            y: 1100
            width: 300
            height: 150
            visible: lower.visible
        }

        CustomButtonView {
            id: hidden
            x: 200
            y: 800
            text: "Скрыто"
            visible: false
        }
    }

    TestCase {
        name: "SpatialNavigator"
        when: windowShown

        function test_movesBetweenRows() {
            play.forceActiveFocus()
            keyClick(Qt.Key_Down)
            // The card right under the button's centre (350), not the first of the row.
            verify(cards.itemAt(1).activeFocus)
            keyClick(Qt.Key_Right)
            verify(cards.itemAt(2).activeFocus)
            // Above the third card's centre (810) stands the second button.
            keyClick(Qt.Key_Up)
            verify(favourite.activeFocus)
            favourite.forceActiveFocus()
            keyClick(Qt.Key_Left)
            verify(play.activeFocus)
            // Nothing to the left of the first button, and hidden items are never chosen.
            keyClick(Qt.Key_Left)
            verify(play.activeFocus)
            cards.itemAt(4).forceActiveFocus()
            keyClick(Qt.Key_Down)
            verify(cards.itemAt(4).activeFocus)
        }

        function test_shownItemsComeFirst() {
            lower.visible = true
            lower.forceActiveFocus()
            compare(SpatialNavigator.candidate(screen, lower, Qt.Key_Down), shownCard)
            // With no next row on show, what lies straight ahead out of sight (a page scrolls to it)
            // comes before the card that only overlaps the button's own row.
            shownCard.enabled = false
            compare(SpatialNavigator.candidate(screen, lower, Qt.Key_Down), clippedCard)
            clippedCard.enabled = false
            compare(SpatialNavigator.candidate(screen, lower, Qt.Key_Down), pastEdgeCard)
            shownCard.enabled = true
            clippedCard.enabled = true
            lower.visible = false
        }

        function test_firstFocusable() {
            compare(SpatialNavigator.firstFocusable(screen), play)
        }
    }
}
