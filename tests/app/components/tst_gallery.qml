import QtQuick
import QtTest
import Quenvia

// A key walk over the gallery: arrows move focus, only the focused card lifts,
// Return pushes the card's one route and Escape pops it again.
Item {
    id: scene
    width: 1920
    height: 1080

    Gallery {
        id: gallery
        anchors.fill: parent
        focus: true
        mediaBase: testMediaBase
    }

    TestCase {
        name: "Gallery"
        when: windowShown

        readonly property var liftable: ["banner", "horizontal", "continue", "vertical", "verticalNoPoster", "seeAll",
            "collection", "collectionKids", "textButton", "iconButton", "prependButton", "tileProfiles",
            "tileSubscriptions", "tileSettings"]

        function item(name) {
            const found = findChild(gallery, name)
            verify(found, name)
            return found
        }

        // The card whose route Return pushes: the inner card of person and channel cells.
        function card(name) {
            const found = item(name)
            return found.card !== undefined ? found.card : found
        }

        function focusedName() {
            for (const name of liftable.concat(["person", "channel"])) {
                if (card(name).activeFocus)
                    return name
            }
            return ""
        }

        function checkOnlyFocusedLifts() {
            const focused = focusedName()
            for (const name of liftable.concat(["person", "channel"]))
                tryCompare(card(name), "scale", name === focused ? 1.08 : 1.0, 1000, name)
        }

        function selectAndBack(route) {
            compare(gallery.coordinator.depth, 0)
            keyClick(Qt.Key_Return)
            compare(gallery.coordinator.depth, 1, "one route pushed")
            compare(gallery.coordinator.top.text, route)
            keyClick(Qt.Key_Escape)
            compare(gallery.coordinator.depth, 0, "Back pops it")
        }

        function test_walk() {
            gallery.coordinator.popToRoot()
            card("horizontal").forceActiveFocus()
            checkOnlyFocusedLifts()
            selectAndBack("movie(id: 00000000-0000-4000-8000-000000000001)")

            keyClick(Qt.Key_Right)
            compare(focusedName(), "continue")
            checkOnlyFocusedLifts()
            selectAndBack("vodPlayer(assetId: 00000000-0000-4000-8000-000000000003, position: 4000)")

            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(focusedName(), "banner")
            checkOnlyFocusedLifts()
            selectAndBack("serial(id: 00000000-0000-4000-8000-000000000002)")

            // Down takes the card nearest below the banner's centre.
            keyClick(Qt.Key_Down)
            compare(focusedName(), "verticalNoPoster")
            // An episode opens the film page too.
            selectAndBack("movie(id: 00000000-0000-4000-8000-000000000005)")

            keyClick(Qt.Key_Left)
            compare(focusedName(), "vertical")
            checkOnlyFocusedLifts()
            selectAndBack("movie(id: 00000000-0000-4000-8000-000000000004)")
            keyClick(Qt.Key_Right)

            keyClick(Qt.Key_Right)
            compare(focusedName(), "seeAll")
            selectAndBack("assetCollection(uri: itemset/popular, title: Популярное)")

            // The tile of a row without a collection address is skipped.
            keyClick(Qt.Key_Right)
            compare(focusedName(), "person")
            checkOnlyFocusedLifts()
            selectAndBack("person(id: 00000000-0000-4000-8000-000000000006, title: Анна Иванова)")

            keyClick(Qt.Key_Right)
            compare(focusedName(), "channel")
            checkOnlyFocusedLifts()
            selectAndBack("tvPlayer(channelId: 00000000-0000-4000-8000-000000000007)")

            keyClick(Qt.Key_Right)
            compare(focusedName(), "collection")
            selectAndBack("assetCollection(uri: collection/new, title: Новинки)")
            keyClick(Qt.Key_Down)
            compare(focusedName(), "collectionKids")
        }

        function test_collectionTileColours() {
            const tile = item("collection")
            const plate = findChild(tile, "plate")
            const label = findChild(tile, "label")
            tile.forceActiveFocus()
            compare(plate.color, Theme.primaryColor)
            compare(label.color, Theme.black)
            item("collectionKids").forceActiveFocus()
            compare(plate.color, Theme.unselectedButton)
            compare(label.color, Qt.color("white"))
        }

        function test_keypad() {
            const one = item("key1")
            one.forceActiveFocus()
            compare(findChild(one, "ground").color, Theme.primaryColor)
            compare(findChild(one, "digit").color, Qt.color("black"))
            compare(findChild(item("key2"), "ground").color, Qt.color("transparent"))
            keyClick(Qt.Key_Right)
            verify(item("key2").activeFocus)
            keyClick(Qt.Key_Down)
            verify(item("key5").activeFocus)
            // 0 is a digit key; a negative digit is the delete key.
            compare(findChild(item("key0"), "digit").text, "0")
            verify(findChild(item("key0"), "digit").visible)
            verify(!findChild(item("key-1"), "digit").visible)
            verify(findChild(item("key-1"), "deleteSymbol").visible)
        }

        function test_buttons() {
            gallery.pressed = []
            item("textButton").forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            compare(gallery.pressed, ["text", "icon", "prepend"])
            compare(gallery.coordinator.depth, 0, "buttons push nothing of their own")
        }
    }
}
