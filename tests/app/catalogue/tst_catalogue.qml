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
            const rowTitle = ancestor(tile, "row").title

            // Return opens the grid with its first card focused.
            keyClick(Qt.Key_Return)
            compare(coordinator.depth, 1)
            compare(coordinator.top.kind, RouteKind.AssetCollection)
            tryVerify(() => findChild(content, "grid") !== null, 10000)
            const grid = findChild(content, "grid")
            tryVerify(() => grid.count > 0, 10000)
            tryVerify(() => grid.activeFocus)
            compare(grid.currentIndex, 0)
            // Under the row's title.
            const gridTitle = findChild(content, "gridTitle")
            compare(gridTitle.title, rowTitle)
            verify(gridTitle.visible && gridTitle.mapToItem(null, 0, 0).y >= 0)

            // Back returns the focus to the tile.
            keyClick(Qt.Key_Escape)
            compare(coordinator.depth, 0)
            tryVerify(() => tile.activeFocus)

            // Up twice: the first row, then the tab bar.
            keyClick(Qt.Key_Up)
            compare(focusedRowIndex(), 0)
            keyClick(Qt.Key_Up)
            verify(findChild(content, "tab" + TabSelection.Home).activeFocus, "" + focused())

            // Right to "Фильмы" loads that section; home keeps its rows.
            const moviesBefore = fixtures.requests("/v1/main-sections/movies/itemsets")
            keyClick(Qt.Key_Right)
            verify(findChild(content, "tab" + TabSelection.Movies).activeFocus)
            compare(content.controller.selection, TabSelection.Movies)
            const movies = screen(content, "moviesView")
            verify(movies.viewModel.rows.count > 0)
            verify(fixtures.requests("/v1/main-sections/movies/itemsets") > moviesBefore)
            verify(home.viewModel.rows.count >= 3)
        }

        // Walking across the tab bar loads only the tab the walk stops on.
        function test_walkAcrossTheTabBarLoadsWhereItStops() {
            const content = makeContent()
            screen(content, "homeView")
            const before = {}
            for (const section of ["movies", "serials", "kids"])
                before[section] = fixtures.requests("/v1/main-sections/" + section + "/itemsets")
            // Home -> Фильмы -> Сериалы -> ТВ -> Детям, quicker than the tabs settle.
            while (content.controller.selection !== TabSelection.Kids)
                keyClick(Qt.Key_Right)
            const kids = screen(content, "kidsView")
            verify(kids.viewModel.rows.count > 0)
            compare(fixtures.requests("/v1/main-sections/movies/itemsets"), before.movies)
            compare(fixtures.requests("/v1/main-sections/serials/itemsets"), before.serials)
            verify(fixtures.requests("/v1/main-sections/kids/itemsets") > before.kids)
        }

        // Selects the personal tab from the tab bar and moves into it.
        function openMy(content) {
            while (content.controller.selection !== TabSelection.My)
                keyClick(Qt.Key_Right)
            const my = findChild(content, "myView")
            tryCompare(my.viewModel, "status", ViewModelStatus.Loaded, 10000)
            return my
        }

        // Signed in as the adult profile: Down onto the tiles; each pushes its route, and Back
        // returns to it.
        function test_myTilesPushTheirRoutes() {
            const content = makeContent()
            fixtures.signIn(content.controller.userInfo, "+79000000000", "Андрей", false)
            const my = openMy(content)
            tryVerify(() => my.viewModel.rows.count > 0, 10000)
            keyClick(Qt.Key_Down)
            const tiles = [["profilesTile", RouteKind.Profiles], ["subscriptionsTile", RouteKind.Subscriptions],
                           ["settingsTile", RouteKind.Settings]]
            for (let i = 0; i < tiles.length; ++i) {
                const tile = findChild(content, tiles[i][0])
                if (i > 0)
                    keyClick(Qt.Key_Right)
                verify(tile.activeFocus, tiles[i][0] + " " + focused())
                keyClick(Qt.Key_Return)
                compare(content.coordinator.depth, 1)
                compare(content.coordinator.top.kind, tiles[i][1])
                keyClick(Qt.Key_Escape)
                compare(content.coordinator.depth, 0, tiles[i][0])
                tryVerify(() => tile.activeFocus)
            }
            // Down from the tiles into the personal rows; Up back to the tiles, Up to the tab bar.
            keyClick(Qt.Key_Down)
            compare(focusedRowIndex(), 0)
            keyClick(Qt.Key_Up)
            verify(ancestor(focused(), "settingsTile") !== null || ancestor(focused(), "profilesTile") !== null
                   || ancestor(focused(), "subscriptionsTile") !== null, "" + focused())
            keyClick(Qt.Key_Up)
            verify(findChild(content, "tab" + TabSelection.My).activeFocus, "" + focused())
            fixtures.signOut(content.controller.userInfo)
        }

        // The app sent to the background and brought back refreshes the personal rows once;
        // going away alone asks for nothing.
        function test_myRefreshesWhenTheAppComesBack() {
            const content = makeContent()
            fixtures.signIn(content.controller.userInfo, "+79000000000", "Андрей", false)
            const my = openMy(content)
            tryVerify(() => my.viewModel.rows.count > 0, 10000)
            const path = "/v1/main-sections/personal/itemsets"
            const before = fixtures.requests(path)
            my.applicationState = Qt.ApplicationInactive
            wait(100)
            compare(fixtures.requests(path), before)
            my.applicationState = Qt.ApplicationActive
            tryVerify(() => fixtures.requests(path) === before + 1, 5000)
            compare(my.viewModel.status, ViewModelStatus.Loaded)
            wait(100)
            compare(fixtures.requests(path), before + 1)
            fixtures.signOut(content.controller.userInfo)
        }

        // Left with the focus deep in the personal rows, the tab shows its top again on coming back:
        // the tiles in sight, and Down from the tab bar lands on them.
        function test_myShowsItsTopOnComingBack() {
            const content = makeContent()
            fixtures.signIn(content.controller.userInfo, "+79000000000", "Андрей", false)
            const my = openMy(content)
            tryVerify(() => my.viewModel.rows.count >= 3, 10000)
            keyClick(Qt.Key_Down)
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_Down)
            verify(focusedRowIndex() >= 2, "" + focused())
            const tile = findChild(content, "profilesTile")
            tryVerify(() => tile.mapToItem(null, 0, tile.height).y < 0, 3000, "the tiles scrolled away")
            content.controller.selection = TabSelection.Home
            screen(content, "homeView")
            tryVerify(() => findChild(content, "homeView").visible)
            content.controller.selection = TabSelection.My
            tryVerify(() => my.visible)
            tryCompare(my.viewModel, "status", ViewModelStatus.Loaded, 10000)
            tryVerify(() => tile.mapToItem(null, 0, 0).y >= my.mapToItem(null, 0, 0).y, 3000, "the tiles in sight")
            findChild(content, "tab" + TabSelection.My).forceActiveFocus()
            keyClick(Qt.Key_Down)
            verify(tile.activeFocus, "" + focused())
            fixtures.signOut(content.controller.userInfo)
        }

        // A row walked out and back again comes home: its first card whole at the row's start.
        function test_rowWalkedBackComesHome() {
            const content = makeContent()
            const home = screen(content, "homeView")
            tryVerify(() => home.viewModel.rows.count >= 3)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            for (let i = 0; i < 6 && ancestor(focused(), "row").strip.count <= 8; ++i)
                keyClick(Qt.Key_Down)
            const strip = ancestor(focused(), "row").strip
            verify(strip.count > 8, "cards: " + strip.count)
            while (strip.currentIndex > 0)
                keyClick(Qt.Key_Left)
            wait(300)
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Right)
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Left)
            compare(strip.currentIndex, 0)
            const first = strip.currentItem
            tryVerify(() => Math.abs(first.mapToItem(strip, 0, 0).x - 80) < 0.5, 3000,
                      "first card at " + first.mapToItem(strip, 0, 0).x)
        }

        // A child's profile has only "Профили".
        function test_myTilesOfAChild() {
            const content = makeContent()
            fixtures.signIn(content.controller.userInfo, "+79000000000", "Маша", true)
            const my = openMy(content)
            keyClick(Qt.Key_Down)
            verify(findChild(content, "profilesTile").activeFocus, "" + focused())
            verify(!findChild(content, "subscriptionsTile").visible)
            verify(!findChild(content, "settingsTile").visible)
            keyClick(Qt.Key_Right)
            verify(findChild(content, "profilesTile").activeFocus, "" + focused())
            fixtures.signOut(content.controller.userInfo)
        }

        // Signed out: the prompt and "Войти", which opens the sign-in screen.
        function test_mySignedOut() {
            const content = makeContent()
            const before = fixtures.requests("/v1/main-sections/personal/itemsets")
            openMy(content)
            keyClick(Qt.Key_Down)
            const button = findChild(content, "signInButton")
            verify(button.activeFocus, "" + focused())
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.Auth)
            keyClick(Qt.Key_Escape)
            tryVerify(() => button.activeFocus)
            compare(fixtures.requests("/v1/main-sections/personal/itemsets"), before)
        }

        // A later page that fails ends the grid with a retry button, reached by Down from the last row.
        function test_gridPageRetry() {
            const content = makeContent()
            fixtures.failLaterPages("walk-grid")
            content.coordinator.push(Routes.assetCollection("walk-grid", "Подборка"))
            tryVerify(() => findChild(content, "grid") !== null && findChild(content, "grid").count === 40, 10000)
            const grid = findChild(content, "grid")
            const retry = findChild(content, "pageRetryButton")
            tryVerify(() => grid.activeFocus)
            grid.currentIndex = 39
            tryVerify(() => retry.visible, 10000)
            keyClick(Qt.Key_Down)
            verify(retry.activeFocus, "" + focused())
            const bottom = retry.mapToItem(null, 0, retry.height).y
            verify(bottom <= scene.height, "the button shows")
            fixtures.serveLaterPages("walk-grid")
            keyClick(Qt.Key_Return)
            tryCompare(grid, "count", 80, 10000)
            verify(!retry.visible)
            verify(grid.activeFocus)
            fixtures.clearScripts()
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
            verifyNotClipped(home)

            // Back up to the carousel and along it: the lifted card stays whole.
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(focusedRowIndex(), 0)
            verifyNotClipped(home)
            keyClick(Qt.Key_Right)
            verifyNotClipped(home)
        }

        // The focused card, lifted, lies wholly inside the rows list (the only clipping item).
        function verifyNotClipped(view) {
            const card = focusedCard().card
            tryCompare(card, "scale", 1.08)
            const list = findChild(view, "rowList")
            // Once the list has scrolled the row in.
            let r
            for (let i = 0; i < 40; ++i) {
                r = card.mapToItem(list, 0, 0, card.width, card.height)
                if (r.y >= 0 && r.y + r.height <= list.height && r.x >= 0 && r.x + r.width <= list.width)
                    return
                wait(50)
            }
            fail("lifted card at " + r.x + "," + r.y + " " + r.width + "x" + r.height + " in " + list.width + "x"
                 + list.height)
        }
    }
}
