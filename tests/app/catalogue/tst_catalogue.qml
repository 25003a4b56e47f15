import QtQuick
import QtTest
import Quenvia

Item {
    id: scene
    width: 1920
    height: 1080

    Component {
        id: contentComponent
        ContentView {
            anchors.fill: parent
            focus: true
        }
    }

    TestCase {
        name: "Catalogue"
        when: windowShown

        // The nearest ancestor (or the item itself) whose objectName starts with `prefix`.
        function ancestor(item, prefix) {
            for (let it = item; it; it = it.parent) {
                if (it.objectName && it.objectName.startsWith(prefix))
                    return it
            }
            return null
        }
        function focused() { return scene.Window.activeFocusItem }
        function focusedRowIndex() {
            const row = ancestor(focused(), "row")
            return row ? parseInt(row.objectName.substring(3)) : -1
        }
        function focusedCard() { return ancestor(focused(), "card") }

        function makeContent() {
            const viewModel = fixtures.startUp()
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            tryVerify(() => findChild(content, "tab" + TabSelection.Home).activeFocus)
            return content
        }
        function screen(content, name) {
            tryVerify(() => findChild(content, name) !== null, 5000, name)
            const view = findChild(content, name)
            tryCompare(view.viewModel, "status", ViewModelStatus.Loaded, 10000)
            return view
        }

        function test_keyWalk() {
            const content = makeContent()
            const coordinator = content.coordinator
            const home = screen(content, "homeView")
            tryVerify(() => home.viewModel.rows.count >= 3)

            // Down into the carousel, Down to the next row.
            keyClick(Qt.Key_Down)
            compare(focusedRowIndex(), 0)
            compare(focusedCard().kind, CardKind.Banner)
            keyClick(Qt.Key_Down)
            compare(focusedRowIndex(), 1)

            // Right along the row to "Смотреть все".
            for (let i = 0; i < 30 && focusedCard().kind !== CardKind.SeeAll; ++i)
                keyClick(Qt.Key_Right)
            compare(focusedCard().kind, CardKind.SeeAll)
            const tile = focused()

            // Return opens the grid with its first card focused.
            keyClick(Qt.Key_Return)
            compare(coordinator.depth, 1)
            compare(coordinator.top.kind, RouteKind.AssetCollection)
            const grid = findChild(content, "grid")
            tryVerify(() => findChild(content, "grid") !== null, 10000)
            const shownGrid = findChild(content, "grid")
            tryVerify(() => shownGrid.count > 0, 10000)
            tryVerify(() => shownGrid.activeFocus)
            compare(shownGrid.currentIndex, 0)

            // Back returns the focus to the tile.
            keyClick(Qt.Key_Escape)
            compare(coordinator.depth, 0)
            tryVerify(() => tile.activeFocus)

            // Up from the second row lands in the first.
            keyClick(Qt.Key_Up)
            compare(focusedRowIndex(), 0)

            // "Фильмы" loads its own section; home keeps its rows.
            content.controller.selection = TabSelection.Movies
            const movies = screen(content, "moviesView")
            verify(movies.viewModel.rows.count > 0)
            verify(home.viewModel.rows.count >= 3)
        }

        // Up and Down land on the card nearest the one left.
        function test_upDownKeepTheColumn() {
            const content = makeContent()
            const home = screen(content, "homeView")
            tryVerify(() => home.viewModel.rows.count >= 3)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            for (let i = 0; i < 3; ++i)
                keyClick(Qt.Key_Right)
            const from = focusedCard()
            const x = from.mapToItem(null, from.width / 2, 0).x
            keyClick(Qt.Key_Down)
            compare(focusedRowIndex(), 2)
            const to = focusedCard()
            const toX = to.mapToItem(null, to.width / 2, 0).x
            verify(Math.abs(toX - x) <= (to.width + 40) / 2, "" + x + " -> " + toX)
        }
    }
}
