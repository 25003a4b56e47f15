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

        function test_firstFocusable() {
            compare(SpatialNavigator.firstFocusable(screen), play)
        }
    }
}
