import QtQuick
import QtTest
import Quenvia

Item {
    id: scene
    width: 1920
    height: 1080

    Component { id: signalSpy; SignalSpy {} }

    Component {
        id: contentComponent
        ContentView {
            anchors.fill: parent
            focus: true
        }
    }

    TestCase {
        name: "DetailPages"
        when: windowShown

        function makeContent(signedIn) {
            const viewModel = fixtures.viewModel(signedIn)
            tryCompare(viewModel, "state", ViewModelStatus.Loaded)
            if (signedIn) {
                viewModel.selectProfile(0)
                tryCompare(viewModel, "screenState", AppViewModel.Content, 10000)
            }
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            content.controller.appear()
            tryCompare(content.controller.userInfo, "isAuth", signedIn)
            return content
        }

        function topPage(content) {
            return content.pages[content.pages.length - 1]
        }

        function focused(content, name) {
            const item = findChild(topPage(content), name)
            return item !== null && item.activeFocus
        }

        function test_filmPageStarPersonAndBack() {
            const content = makeContent(true)
            const film = fixtures.assetId("f01")
            content.coordinator.push(Routes.movie(film))
            tryVerify(() => focused(content, "playButton"), 10000)
            const page = topPage(content)
            compare(findChild(page, "title").text, "Северный ветер")

            // The star: filled at once, and the server's favourites hold the film.
            keyClick(Qt.Key_Right)
            const star = findChild(page, "favoriteButton")
            verify(star.activeFocus)
            compare(star.icon, "star")
            keyClick(Qt.Key_Return)
            compare(star.icon, "star.fill")
            tryVerify(() => !star.busy)
            compare(star.icon, "star.fill")
            verify(fixtures.serverHoldsFavorite(film))

            // Down to the persons row, then into the person's page.
            keyClick(Qt.Key_Down)
            const persons = findChild(page, "personsList")
            tryVerify(() => persons.activeFocus)
            keyClick(Qt.Key_Right)
            const card = persons.currentItem.card
            verify(card.activeFocus)
            const name = card.fullName
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.Person)
            compare(content.coordinator.top.payload.title, name)
            tryVerify(() => findChild(topPage(content), "assetGrid") !== null, 10000)
            tryVerify(() => findChild(topPage(content), "assetGrid").count > 0)
            compare(findChild(topPage(content), "personName").title, name)

            // Back: the film page again, the focus on that person's card.
            keyClick(Qt.Key_Escape)
            compare(content.coordinator.depth, 1)
            tryVerify(() => card.activeFocus)
        }

        function test_signedOutPlayOpensTheLogin() {
            const content = makeContent(false)
            content.coordinator.push(Routes.movie(fixtures.assetId("f01")))
            tryVerify(() => focused(content, "playButton"), 10000)
            verify(!findChild(topPage(content), "favoriteButton").visible)
            // A select before the page has been drawn is dropped by design.
            tryVerify(() => !content.selectGate.holding)
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.Auth)
            // Back again, the page reloads and keeps its focus on "Смотреть".
            keyClick(Qt.Key_Escape)
            tryVerify(() => focused(content, "playButton"))
            verify(topPage(content).children.length > 0)
        }

        function test_seriesSeasonEpisodePlaysFromItsBookmark() {
            const content = makeContent(true)
            const episode = fixtures.episodeId("s01", 1, 2)
            verify(fixtures.saveBookmark(episode, 754))
            content.coordinator.push(Routes.serial(fixtures.assetId("s01")))
            tryVerify(() => focused(content, "playButton"), 10000)
            compare(findChild(topPage(content), "playButton").text, "Сезон 2 серия 3")

            keyClick(Qt.Key_Right)
            verify(focused(content, "seasonButton"))
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.SeasonsView)
            // The focus starts on the bookmarked episode; select plays it from its mark.
            tryVerify(() => {
                const item = scene.Window.activeFocusItem
                return item !== null && item.assetId === episode
            }, 10000)
            tryVerify(() => !content.selectGate.holding)
            keyClick(Qt.Key_Return)
            const route = content.coordinator.top
            compare(route.kind, RouteKind.VodPlayer)
            compare(route.payload.assetId.toString().toUpperCase().replace(/[{}]/g, ""), episode.toUpperCase())
            compare(route.payload.position, 754)
        }

        // A second select before the seasons screen has been drawn does not reach its card;
        // once the screen is on show the card plays.
        function test_selectBeforeTheSeasonsAreShownIsDropped() {
            const content = makeContent(true)
            content.coordinator.push(Routes.serial(fixtures.assetId("s01")))
            tryVerify(() => focused(content, "playButton"), 10000)
            keyClick(Qt.Key_Right)
            verify(focused(content, "seasonButton"))
            fixtures.holdFrames(scene, true)
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.SeasonsView)
            tryVerify(() => {
                const item = scene.Window.activeFocusItem
                return item !== null && item.assetId !== undefined && item.assetId !== ""
            }, 10000)
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.SeasonsView)
            fixtures.holdFrames(scene, false)
            tryVerify(() => !content.selectGate.holding, 5000)
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.VodPlayer)
        }

        function test_tvTabShowsChannels() {
            const content = makeContent(false)
            content.controller.selection = TabSelection.Tv
            const grid = () => findChild(content, "channelGrid")
            tryVerify(() => grid() !== null && grid().count > 0, 10000)
            keyClick(Qt.Key_Down)
            tryVerify(() => grid().currentItem !== null && grid().currentIndex === 0)
        }

        // Back from a channel's player: the list as it was, the focus on the card that was opened.
        function test_tvTabKeepsItsPlaceUnderAChannel() {
            const content = makeContent(false)
            content.controller.selection = TabSelection.Tv
            tryVerify(() => findChild(content, "channelGrid") !== null && findChild(content, "channelGrid").count > 2, 10000)
            const shownGrid = findChild(content, "channelGrid")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            const card = scene.Window.activeFocusItem
            compare(shownGrid.currentIndex, 2)
            const tv = findChild(content, "tvView")
            const changes = createTemporaryObject(signalSpy, scene, {target: tv.viewModel, signalName: "stateChanged"})
            keyClick(Qt.Key_Return)
            compare(content.coordinator.top.kind, RouteKind.TvPlayer)
            wait(300)
            keyClick(Qt.Key_Escape)
            compare(content.coordinator.depth, 0)
            tryVerify(() => scene.Window.activeFocusItem === card)
            compare(findChild(content, "channelGrid"), shownGrid)
            compare(changes.count, 0)
            compare(tv.viewModel.status, ViewModelStatus.Loaded)
        }

        // Leaving the TV tab drops its list; coming back loads it again, also after only passing over it.
        function test_tvTabLoadsAgainOnReturn() {
            const content = makeContent(false)
            const grid = () => findChild(content, "channelGrid")
            content.controller.selection = TabSelection.Tv
            tryVerify(() => grid() !== null && grid().count > 0, 10000)
            for (const stay of [100, 0]) {
                content.controller.selection = TabSelection.Serials
                wait(100)
                content.controller.selection = TabSelection.Tv
                wait(stay)
                content.controller.selection = TabSelection.Kids
                wait(100)
                content.controller.selection = TabSelection.Tv
                tryVerify(() => grid() !== null && grid().visible && grid().count > 0, 10000)
            }
        }
    }
}
