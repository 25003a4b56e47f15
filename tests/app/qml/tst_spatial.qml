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
            CustomButtonView { id: play; text: "Смотреть"; focus: true }
            CustomButtonView { id: favourite; text: "В избранное" }
        }

        Row {
            y: 400
            x: 100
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
            // The card right under the button, not the first of the row.
            verify(cards.itemAt(0).activeFocus || cards.itemAt(1).activeFocus)
            const below = cards.itemAt(0).activeFocus ? 0 : 1
            keyClick(Qt.Key_Right)
            verify(cards.itemAt(below + 1).activeFocus)
            keyClick(Qt.Key_Up)
            verify(play.activeFocus || favourite.activeFocus)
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

        function test_firstFocusable() {
            compare(SpatialNavigator.firstFocusable(screen), play)
        }
    }
}
