import QtQuick
import QtTest
import Quenvia

// Every screen with rows or grids, walked card by card: after every arrow key the focused card is
// wholly on screen, and Return opens that very card.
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
        id: testCase
        name: "Walk"
        when: windowShown

        FocusWalk {
            id: walk
            testCase: testCase
            scene: scene
        }

        function makeContent(signedIn) {
            const viewModel = fixtures.startUp()
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            tryVerify(() => findChild(content, "tab" + TabSelection.Home).activeFocus)
            if (signedIn)
                fixtures.signIn(content.controller.userInfo)
            return content
        }
        function cleanup() {
            fixtures.signOut(null)
        }

        function topPage(content) {
            return content.pages[content.pages.length - 1]
        }

        // Down from one row to the next, each walked, until Down moves no more.
        function walkRows(content, what, rowOf) {
            let rows = 0
            for (let i = 0; i < 40; ++i) {
                const row = rowOf(walk.focused())
                verify(row !== null, what + ": the focus is in no row: " + walk.describe(walk.focused()))
                walk.walkRow(content.coordinator, what + " row " + i)
                ++rows
                const before = walk.focused()
                walk.press(Qt.Key_Down, what + " down from row " + i)
                if (walk.focused() === before || rowOf(walk.focused()) === row)
                    break
            }
            return rows
        }

        function catalogueRow(item) {
            for (let it = item; it; it = it.parent) {
                if (/^row[0-9]+$/.test(it.objectName))
                    return it
            }
            return null
        }

        function walkTab(content, tab, name) {
            content.controller.selection = tab
            tryVerify(() => findChild(content, name) !== null, 5000, name)
            const view = findChild(content, name)
            tryCompare(view.viewModel, "status", ViewModelStatus.Loaded, 10000)
            tryVerify(() => view.viewModel.rows.count > 0, 10000)
            findChild(content, "tab" + tab).forceActiveFocus()
            walk.press(Qt.Key_Down, name)
            verify(walkRows(content, name, catalogueRow) >= 2, name)
        }

        function test_catalogueTabs_data() {
            return [
                {tag: "home", tab: TabSelection.Home, name: "homeView"},
                {tag: "movies", tab: TabSelection.Movies, name: "moviesView"},
                {tag: "serials", tab: TabSelection.Serials, name: "serialsView"},
                {tag: "kids", tab: TabSelection.Kids, name: "kidsView"},
            ]
        }
        function test_catalogueTabs(data) {
            walkTab(makeContent(false), data.tab, data.name)
        }

        // Signed in: the tiles, then every personal row.
        function test_my() {
            const content = makeContent(true)
            content.controller.selection = TabSelection.My
            tryVerify(() => findChild(content, "myView") !== null)
            const my = findChild(content, "myView")
            tryCompare(my.viewModel, "status", ViewModelStatus.Loaded, 10000)
            tryVerify(() => my.viewModel.rows.count > 0, 10000)
            findChild(content, "tab" + TabSelection.My).forceActiveFocus()
            walk.press(Qt.Key_Down, "tiles")
            walk.walkTo(Qt.Key_Right, 5, "tiles")
            walk.press(Qt.Key_Down, "first personal row")
            verify(walkRows(content, "my", catalogueRow) >= 2)
        }

        function test_searchResults() {
            const content = makeContent(false)
            content.controller.selection = TabSelection.Search
            tryVerify(() => findChild(content, "searchView") !== null)
            const search = findChild(content, "searchView")
            search.viewModel.query = "на"
            tryVerify(() => search.viewModel.assets.count >= 5 && search.viewModel.persons.count >= 8, 10000)
            findChild(content, "tab" + TabSelection.Search).forceActiveFocus()
            walk.press(Qt.Key_Down, "keyboard")
            for (let i = 0; i < 10 && !search.assetsRow.activeFocus; ++i)
                walk.press(Qt.Key_Down, "down the keyboard")
            verify(search.assetsRow.activeFocus, walk.describe(walk.focused()))
            walk.walkRow(content.coordinator, "films and series")
            walk.press(Qt.Key_Down, "to the persons")
            verify(search.personsRow.activeFocus, walk.describe(walk.focused()))
            walk.walkRow(content.coordinator, "persons")
            walk.press(Qt.Key_Up, "back to the films")
            walk.press(Qt.Key_Up, "back to the keyboard")
            verify(search.keyboard.activeFocus, walk.describe(walk.focused()))
        }

        // Every card of a grid, row by row in a snake: along each row, then Down into the next one
        // (onto its last card where the row is shorter and none lies below).
        function walkGrid(grid, columns, what) {
            const rows = Math.ceil(grid.count / columns)
            for (let row = 0; row < rows; ++row) {
                const first = row * columns
                const last = Math.min(first + columns, grid.count) - 1
                const rightward = row % 2 === 0
                compare(grid.currentIndex, rightward ? first : last, what + " row " + row + " entered")
                for (let i = first; i < last; ++i)
                    walk.press(rightward ? Qt.Key_Right : Qt.Key_Left, what + " row " + row)
                compare(grid.currentIndex, rightward ? last : first, what + " row " + row + " walked")
                if (row < rows - 1) {
                    const from = grid.currentIndex
                    walk.press(Qt.Key_Down, what + " down from " + from)
                    compare(grid.currentIndex, Math.min(from + columns, grid.count - 1), what + " down from " + from)
                }
            }
            return rows
        }

        // The grid of 60, row by row in a snake, then Down from every column of the row above the
        // shorter last one: each Down lands in the next row (its last card where none lies below).
        function test_collectionGrid() {
            const content = makeContent(false)
            content.coordinator.push(Routes.assetCollection("everything", "Весь каталог"))
            tryVerify(() => findChild(topPage(content), "grid") !== null, 10000)
            const grid = findChild(topPage(content), "grid")
            tryVerify(() => grid.activeFocus, 10000)
            tryCompare(grid, "count", 60, 10000)
            const columns = grid.columns
            verify(60 % columns !== 0, "the last row is shorter")
            const rows = walkGrid(grid, columns, "grid")
            walk.verifyReturnActsOnFocus(content.coordinator, "grid's last card")
            const above = (rows - 2) * columns
            for (let column = 0; column < columns; ++column) {
                while (grid.currentIndex !== above + column) {
                    const before = grid.currentIndex
                    walk.press(grid.currentIndex >= above + columns ? Qt.Key_Up
                               : grid.currentIndex < above + column ? Qt.Key_Right : Qt.Key_Left, "to " + (above + column))
                    verify(grid.currentIndex !== before, "stuck at " + before)
                }
                walk.press(Qt.Key_Down, "down from column " + column)
                compare(grid.currentIndex, Math.min(above + column + columns, grid.count - 1), "down from column " + column)
            }
        }

        // Up and down the page: the buttons, then every row of cards below.
        function walkDetailPage(content, route, what) {
            content.coordinator.push(route)
            const page = topPage(content)
            tryVerify(() => findChild(page, "playButton") !== null && findChild(page, "playButton").activeFocus, 10000)
            const related = findChild(page, "personsAndRelated")
            tryVerify(() => related.persons.count > 0 && related.similar.count > 0, 10000)
            walk.walkTo(Qt.Key_Right, 4, what + " buttons")
            let rows = 0
            for (let i = 0; i < 6; ++i) {
                const before = walk.focused()
                walk.press(Qt.Key_Down, what + " down " + i)
                if (walk.focused() === before)
                    break
                walk.walkRow(content.coordinator, what + " row " + i)
                ++rows
            }
            for (let i = 0; i < rows; ++i)
                walk.press(Qt.Key_Up, what + " up " + i)
            verify(findChild(page, "buttons") !== null)
            return rows
        }

        function test_filmPage() {
            const content = makeContent(true)
            compare(walkDetailPage(content, Routes.movie(fixtures.assetId("f01")), "film"), 3)
        }

        function test_seriesPage() {
            const content = makeContent(true)
            verify(walkDetailPage(content, Routes.serial(fixtures.assetId("s03")), "series") >= 2)
        }

        // Every season's row of episodes, opened from the series page.
        function test_seasons() {
            const content = makeContent(true)
            content.coordinator.push(Routes.serial(fixtures.assetId("s03")))
            const page = topPage(content)
            tryVerify(() => findChild(page, "playButton") !== null && findChild(page, "playButton").activeFocus, 10000)
            const seasonButton = findChild(page, "seasonButton")
            tryVerify(() => seasonButton.visible)
            while (!seasonButton.activeFocus)
                walk.press(Qt.Key_Right, "to the season button")
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.SeasonsView)
            const seasons = topPage(content)
            tryVerify(() => walk.identity(walk.focused()) !== null, 10000)
            walk.verifyShown("the first focus")
            let walked = 0
            for (let i = 0; i < 5; ++i) {
                const cards = walk.walkRow(content.coordinator, "season " + i)
                verify(cards >= 5, "season " + i + " has " + cards)
                ++walked
                const before = walk.focused()
                walk.press(Qt.Key_Down, "to the next season")
                if (walk.focused() === before)
                    break
            }
            compare(walked, 2)
        }

        function test_personPage() {
            const content = makeContent(false)
            content.coordinator.push(Routes.person(fixtures.personId("p01"), "Алексей Викторович Громов"))
            const page = topPage(content)
            tryVerify(() => findChild(page, "assetGrid") !== null && findChild(page, "assetGrid").count > 14, 10000)
            const grid = findChild(page, "assetGrid")
            tryVerify(() => grid.activeFocus, 10000)
            verify(walkGrid(grid, grid.columns, "person") >= 3)
            walk.verifyReturnActsOnFocus(content.coordinator, "person's last card")
        }

        function test_tvTab() {
            const content = makeContent(false)
            content.controller.selection = TabSelection.Tv
            const grid = () => findChild(content, "channelGrid")
            tryVerify(() => grid() !== null && grid().count > 4, 10000)
            findChild(content, "tab" + TabSelection.Tv).forceActiveFocus()
            walk.press(Qt.Key_Down, "into the channels")
            verify(grid().activeFocus, walk.describe(walk.focused()))
            verify(walkGrid(grid(), grid().columns, "channels") >= 2)
            // The tab loads its channels afresh when it comes back, so the focus starts over.
            walk.verifyReturnActsOnFocus(content.coordinator, "last channel", false)
        }
    }
}
