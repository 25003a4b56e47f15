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
        name: "Search"
        when: windowShown

        function focused() { return scene.Window.activeFocusItem }
        // The card delegate (objectName "card<n>") holding the focus, or null.
        function focusedCard() {
            for (let it = focused(); it; it = it.parent) {
                if (/^card[0-9]+$/.test(it.objectName))
                    return it
            }
            return null
        }
        function ancestorIs(item, ancestor) {
            for (let it = item; it; it = it.parent) {
                if (it === ancestor)
                    return true
            }
            return false
        }
        function saveShot(name) {
            const folder = fixtures.shotsFolder()
            if (folder === "")
                return
            wait(400) // the scroll to the focus
            let saved = false
            scene.grabToImage((result) => { saved = result.saveToFile(folder + "/" + name + ".png") })
            tryVerify(() => saved, 5000, "screenshot " + name)
        }

        // The content root with the search tab selected from the tab bar, and its screen.
        function openSearch() {
            const viewModel = fixtures.startUp()
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            tryVerify(() => findChild(content, "tab" + TabSelection.Home).activeFocus)
            for (let i = 0; i < 10 && content.controller.selection !== TabSelection.Search; ++i)
                keyClick(Qt.Key_Right)
            compare(content.controller.selection, TabSelection.Search)
            tryVerify(() => findChild(content, "searchView") !== null)
            return content
        }

        // Walks the keyboard's mark to the key with the arrows; false when no key has that name.
        function moveTo(keyboard, name) {
            let row = -1
            let column = -1
            for (let r = 0; r < keyboard.rowCount; ++r) {
                for (let i = 0; i < keyboard.keyCount(r); ++i) {
                    if (keyboard.keyName(r, i) === name) {
                        row = r
                        column = i
                    }
                }
            }
            if (row < 0)
                return false
            for (let n = 0; n < 10 && keyboard.row !== row; ++n)
                keyClick(keyboard.row > row ? Qt.Key_Up : Qt.Key_Down)
            for (let n = 0; n < 12 && keyboard.column !== column; ++n)
                keyClick(keyboard.column > column ? Qt.Key_Left : Qt.Key_Right)
            compare(keyboard.currentKey, name)
            return true
        }
        // Types the text on the on-screen keyboard with the arrows and Return, switching alphabets as
        // needed; with a view model, each letter waits for its answer (so every search reaches the server).
        function typeWithArrows(keyboard, text, viewModel) {
            for (const ch of text) {
                const name = ch === " " ? "space" : ch
                if (!moveTo(keyboard, name)) {
                    verify(moveTo(keyboard, "switch"))
                    keyClick(Qt.Key_Return)
                    verify(moveTo(keyboard, name), name)
                }
                keyClick(Qt.Key_Return)
                if (viewModel)
                    tryVerify(() => !viewModel.searching, 10000)
            }
        }

        function test_keyWalk() {
            const content = openSearch()
            const coordinator = content.coordinator
            const search = findChild(content, "searchView")
            const keyboard = search.keyboard
            const field = findChild(search, "searchField")
            verify(findChild(content, "tab" + TabSelection.Search).activeFocus, "the tab bar keeps the focus")
            compare(findChild(field, "prompt").text, "Поиск")
            verify(findChild(field, "prompt").visible)

            // Down from the tab bar: the keyboard's first key.
            keyClick(Qt.Key_Down)
            verify(keyboard.activeFocus, "" + focused())
            compare(keyboard.currentKey, "а")
            verify(field.caretShown)
            saveShot("search-empty")

            // One search per change of the text, each for the whole text.
            typeWithArrows(keyboard, "бел", search.viewModel)
            compare(search.viewModel.query, "бел")
            compare(findChild(field, "fieldText").text, "бел")
            verify(!findChild(field, "prompt").visible)
            tryVerify(() => search.assetsRow.visible && search.personsRow.visible, 10000)
            for (const text of ["б", "бе", "бел"])
                compare(fixtures.searchesFor(text), 1, text)
            compare(fixtures.lastSearchText(), "бел")

            // Down through the key rows, then the first film card; Down again the persons row, Up back.
            for (let i = 0; i < 10 && keyboard.activeFocus; ++i)
                keyClick(Qt.Key_Down)
            verify(search.assetsRow.activeFocus, "" + focused())
            compare(focusedCard().index, 0)
            const film = focusedCard()
            keyClick(Qt.Key_Down)
            verify(search.personsRow.activeFocus, "" + focused())
            compare(focusedCard().kind, CardKind.Person)
            keyClick(Qt.Key_Up)
            verify(film.activeFocus, "" + focused())

            // Return opens the film's page; Back brings the focus back to the card.
            keyClick(Qt.Key_Return)
            compare(coordinator.depth, 1)
            compare(coordinator.top.kind, RouteKind.Movie)
            keyClick(Qt.Key_Escape)
            compare(coordinator.depth, 0)
            tryVerify(() => film.activeFocus)

            // Back to the tab bar, to the next tab and back: the text, the rows and the focus are kept.
            const assets = search.viewModel.assets.count
            const persons = search.viewModel.persons.count
            const sent = fixtures.searches()
            keyClick(Qt.Key_Escape)
            verify(findChild(content, "tab" + TabSelection.Search).activeFocus)
            keyClick(Qt.Key_Left)
            verify(content.controller.selection !== TabSelection.Search)
            keyClick(Qt.Key_Right)
            compare(content.controller.selection, TabSelection.Search)
            compare(findChild(content, "searchView"), search)
            keyClick(Qt.Key_Down)
            tryVerify(() => film.activeFocus, 1000, "" + focused())
            compare(search.viewModel.query, "бел")
            compare(search.viewModel.assets.count, assets)
            compare(search.viewModel.persons.count, persons)
            compare(fixtures.searches(), sent)

            // Up from the film row to the keyboard, where its mark was; Up from the first key row to the tab.
            keyClick(Qt.Key_Up)
            verify(keyboard.activeFocus, "" + focused())
            compare(keyboard.row, keyboard.rowCount - 1)
            for (let i = 0; i < 10 && keyboard.activeFocus; ++i)
                keyClick(Qt.Key_Up)
            verify(findChild(content, "tab" + TabSelection.Search).activeFocus, "" + focused())
            compare(content.controller.selection, TabSelection.Search)

            // A tap on the second film opens it; Back, then Down from the tab bar, come back to that card.
            const second = findChild(search.assetsRow, "card1")
            verify(second)
            mouseClick(second)
            compare(coordinator.depth, 1)
            keyClick(Qt.Key_Escape)
            tryVerify(() => second.activeFocus, 1000, "" + focused())
            keyClick(Qt.Key_Escape)
            verify(findChild(content, "tab" + TabSelection.Search).activeFocus)
            keyClick(Qt.Key_Down)
            tryVerify(() => second.activeFocus, 1000, "" + focused())
        }

        // A film title shows the films row; a person's name only "Персоны", which Down then reaches.
        function test_rowsByKindOfHit() {
            const content = openSearch()
            const search = findChild(content, "searchView")
            const keyboard = search.keyboard
            keyClick(Qt.Key_Down)

            // Films lie under the search tab, yet Down from the tab bar comes back to the keyboard.
            typeWithArrows(keyboard, "о", search.viewModel)
            tryVerify(() => search.viewModel.assets.count >= 8, 10000)
            for (let i = 0; i < 10 && keyboard.activeFocus; ++i)
                keyClick(Qt.Key_Up)
            const tab = findChild(content, "tab" + TabSelection.Search)
            verify(tab.activeFocus)
            // (once the strip has laid out its cards)
            tryVerify(() => ancestorIs(SpatialNavigator.candidate(content, tab, Qt.Key_Down), search.assetsRow),
                      5000, "a film card lies nearest below the tab")
            keyClick(Qt.Key_Down)
            tryVerify(() => keyboard.activeFocus, 1000, "" + focused())
            verify(moveTo(keyboard, "clear"))
            keyClick(Qt.Key_Return)

            typeWithArrows(keyboard, "гавань")
            // An earlier prefix's answer may still be on show for a moment: wait for the whole word's.
            tryVerify(() => search.assetsRow.visible && !search.personsRow.visible
                      && search.viewModel.assets.count === 1, 10000)
            saveShot("search-film")

            verify(moveTo(keyboard, "clear"))
            keyClick(Qt.Key_Return)
            compare(search.viewModel.query, "")
            verify(!search.assetsRow.visible)
            const prefixes = ["г", "гр", "гро", "гром", "громо", "громов"]
            const before = prefixes.map((text) => fixtures.searchesFor(text))
            typeWithArrows(keyboard, "громов", search.viewModel)
            tryVerify(() => search.personsRow.visible && search.viewModel.query === "громов"
                      && fixtures.lastSearchText() === "громов", 10000)
            tryVerify(() => !search.viewModel.searching)
            verify(!search.assetsRow.visible)
            for (let n = 0; n < prefixes.length; ++n)
                compare(fixtures.searchesFor(prefixes[n]), before[n] + 1, prefixes[n])
            for (let i = 0; i < 10 && keyboard.activeFocus; ++i)
                keyClick(Qt.Key_Down)
            verify(search.personsRow.activeFocus, "" + focused())
            compare(focusedCard().index, 0)
            saveShot("search-person")
            keyClick(Qt.Key_Up)
            verify(keyboard.activeFocus)
        }

        // The alphabet switch, digits, space, delete and clear; a physical keyboard types from anywhere.
        function test_keysAndPhysicalKeyboard() {
            const content = openSearch()
            const search = findChild(content, "searchView")
            const keyboard = search.keyboard
            keyClick(Qt.Key_Down)

            typeWithArrows(keyboard, "north 9")
            verify(keyboard.latin)
            compare(search.viewModel.query, "north 9")
            verify(moveTo(keyboard, "delete"))
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(search.viewModel.query, "north")
            tryVerify(() => search.assetsRow.visible, 10000)
            verify(moveTo(keyboard, "switch"))
            keyClick(Qt.Key_Return)
            verify(!keyboard.latin)
            verify(moveTo(keyboard, "ё"))

            // From a card, letters and Backspace go into the field and the focus to the keyboard.
            for (let i = 0; i < 10 && keyboard.activeFocus; ++i)
                keyClick(Qt.Key_Down)
            verify(search.assetsRow.activeFocus)
            keyClick("x")
            compare(search.viewModel.query, "northx")
            verify(keyboard.activeFocus)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(search.viewModel.query, "nort")

            // Clearing drops the rows (and the answer under way) and sends nothing for the empty text.
            verify(moveTo(keyboard, "clear"))
            keyClick(Qt.Key_Return)
            compare(search.viewModel.query, "")
            verify(!search.assetsRow.visible && !search.personsRow.visible)
            keyClick(Qt.Key_Backspace)
            compare(search.viewModel.query, "")
            wait(300)
            compare(fixtures.searchesFor(""), 0)
            verify(!search.assetsRow.visible)
        }
    }
}
