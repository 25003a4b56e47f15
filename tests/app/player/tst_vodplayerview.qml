import QtQuick
import QtTest
import Quenvia
import "../walk"

Item {
    id: scene
    width: 1920
    height: 1080

    NavigationCoordinator {
        id: navigation
    }

    Component {
        id: playerComponent
        VODPlayerView {
            anchors.fill: parent
            focus: true
            coordinator: navigation
        }
    }

    TestCase {
        id: testCase
        name: "VODPlayerView"
        when: windowShown

        FocusWalk {
            id: walk
            testCase: testCase
            scene: scene
        }

        function makePlayer(episode, bookmarkAgeHours, fails) {
            while (navigation.depth > 0)
                navigation.popToRoot()
            navigation.push(Routes.movie(players.assetId()))
            navigation.push(Routes.vodPlayer(players.assetId()))
            const viewModel = players.viewModel(episode, bookmarkAgeHours, fails === true)
            const view = createTemporaryObject(playerComponent, scene,
                                               {assetId: players.assetId(), viewModel: viewModel})
            view.forceActiveFocus()
            return view
        }

        function started(view) {
            tryVerify(() => view.viewModel.hasAudioTracks)
            return view
        }

        function child(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function test_playingShowsTheVideoOnly() {
            const view = started(makePlayer(false, -1))
            verify(players.enginePlaying())
            verify(!child(view, "controlsPanel").visible)
            verify(!view.viewModel.isShowPlayerOverlay)
            compare(view.focusedElement, VODPlayerView.None)
        }

        function test_aHiddenButtonNeverTakesTheSelect() {
            const view = started(makePlayer(false, -1))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            keyClick(Qt.Key_Down)
            compare(view.focusedElement, VODPlayerView.AudioTracksBtn)
            keyClick(Qt.Key_Space)
            verify(players.enginePlaying())
            tryCompare(view, "focusedElement", VODPlayerView.None)
            // Select while playing toggles playback; it does not open the hidden audio menu.
            keyClick(Qt.Key_Return)
            verify(!view.viewModel.isAudioTracksDialog)
            verify(!players.enginePlaying())
        }

        function test_pauseShowsTheControlsWithTheFocusOnTheProgressBar() {
            const view = started(makePlayer(false, -1))
            keyClick(Qt.Key_Space)
            verify(!players.enginePlaying())
            verify(child(view, "controlsPanel").visible)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            verify(child(view, "buttonsRow").visible)
            verify(!child(view, "episodesButton").visible) // a film
            compare(child(view, "bitrateButton").text, "Показать битрейт")
            // The media key toggles back.
            keyClick(Qt.Key_MediaPlay)
            verify(players.enginePlaying())
            verify(!child(view, "controlsPanel").visible)
        }

        function test_arrowsJumpOnlyFromTheProgressBar() {
            const view = started(makePlayer(false, -1))
            players.setTime(100)
            keyClick(Qt.Key_Right)
            verify(players.journal().includes("seek 110"))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            players.setTime(200)
            keyClick(Qt.Key_Left)
            verify(players.journal().includes("seek 190"))
            keyClick(Qt.Key_Down)
            tryCompare(view, "focusedElement", VODPlayerView.AudioTracksBtn)
            keyClick(Qt.Key_Right)
            compare(view.focusedElement, VODPlayerView.DiagnosticBtn)
            players.setTime(300)
            keyClick(Qt.Key_Left)
            verify(!players.journal().includes("seek 290"))
            compare(view.focusedElement, VODPlayerView.AudioTracksBtn)
        }

        function test_audioMenuAndTheBackLadder() {
            const view = started(makePlayer(false, -1))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            const menu = child(view, "audioTracksMenu")
            verify(menu.visible)
            tryCompare(view, "focusedElement", VODPlayerView.AudioTracksDialog)
            verify(!child(view, "controlsPanel").visible)
            compare(child(menu, "audioTrack0").icon, "checkmark")
            compare(child(menu, "audioTrack1").icon, "")
            verify(child(menu, "audioTrack0").activeFocus)

            // Back closes the menu and pauses with the controls; Back again plays; a third leaves.
            keyClick(Qt.Key_Escape)
            verify(!menu.visible)
            verify(view.viewModel.isPaused && child(view, "controlsPanel").visible)
            keyClick(Qt.Key_Escape)
            verify(players.enginePlaying())
            compare(navigation.depth, 2)
            keyClick(Qt.Key_Escape)
            compare(navigation.depth, 1)
        }

        function test_choosingATrackSwitchesAndPlays() {
            const view = started(makePlayer(false, -1))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(() => child(view, "audioTrack0").activeFocus)
            keyClick(Qt.Key_Down)
            verify(child(view, "audioTrack1").activeFocus)
            keyClick(Qt.Key_Return)
            compare(players.selectedEngineTrack(), 1)
            compare(view.viewModel.selectedTrack, 1)
            verify(!child(view, "audioTracksMenu").visible)
            verify(players.enginePlaying())
        }

        function test_complaint() {
            const view = started(makePlayer(false, -1))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            view.viewModel.isComplaintDialog = true
            const dialog = child(view, "complaintDialog")
            tryCompare(view, "focusedElement", VODPlayerView.ComplaintDialog)
            verify(!child(view, "controlsPanel").visible)
            verify(child(dialog, "complaintReason0").activeFocus)
            keyClick(Qt.Key_Down)
            compare(child(dialog, "complaintReason1").text, "Нет видео")
            keyClick(Qt.Key_Return)
            compare(players.complaints(), [2]) // noVideo
            verify(!dialog.visible)
            // Still paused, the overlay up without the panel.
            verify(view.viewModel.isPaused && view.viewModel.isShowPlayerOverlay)
        }

        function test_continueQuestion() {
            const view = makePlayer(false, 80)
            const dialog = child(view, "continueWatchDialog")
            tryVerify(() => dialog.visible)
            tryCompare(view, "focusedElement", VODPlayerView.ContinueWatchBtn)
            keyClick(Qt.Key_Space)
            verify(dialog.visible)
            // Right jumps 10 s over the question, which stays, the picture still paused.
            keyClick(Qt.Key_Right)
            verify(players.journal().includes("seek 1210"))
            verify(dialog.visible)
            verify(!players.enginePlaying())
            keyClick(Qt.Key_Return)
            verify(!dialog.visible)
            verify(players.enginePlaying())
        }

        function test_startOverSeeksToTheStart() {
            const view = makePlayer(false, 80)
            tryCompare(view, "focusedElement", VODPlayerView.ContinueWatchBtn)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            verify(players.journal().includes("seek 0"))
            verify(players.enginePlaying())
        }

        function test_episodesPanel() {
            const view = started(makePlayer(true, -1))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Right)
            compare(view.focusedElement, VODPlayerView.EpisodesBtn)
            keyClick(Qt.Key_Return)
            const panel = child(view, "episodesPanel")
            verify(panel.visible)
            tryCompare(view, "focusedElement", VODPlayerView.EpisodesGrid)
            compare(child(panel, "episodesTitle").text, "Маяк")
            // Play/pause does nothing over the panel; Back closes it and pauses a moment later.
            keyClick(Qt.Key_Space)
            verify(panel.visible)
            keyClick(Qt.Key_Escape)
            verify(!panel.visible)
            tryVerify(() => child(view, "controlsPanel").visible)
        }

        function openEpisodesPanel(view) {
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Right)
            compare(view.focusedElement, VODPlayerView.EpisodesBtn)
            keyClick(Qt.Key_Return)
            tryCompare(view, "focusedElement", VODPlayerView.EpisodesGrid)
            walk.verifyShown("the playing episode's card")
            return child(view, "episodesPanel")
        }

        // Up and Down between the seasons land on the card nearest the one left.
        function test_episodesPanelKeepsTheColumn() {
            const view = started(makePlayer(true, -1))
            openEpisodesPanel(view)
            compare(walk.identity(walk.focused()).value, players.assetId().toLowerCase())
            const seasons = findChild(view, "seasonList")
            for (const [key, other, moves] of [[Qt.Key_Up, 0, 3], [Qt.Key_Down, 1, 2]]) {
                for (let i = 0; i < moves; ++i)
                    walk.press(Qt.Key_Right, "right " + i)
                const from = walk.focused()
                const x = from.mapToItem(null, from.width / 2, 0).x
                // The card of the other season whose centre lies nearest, as the rows lie now.
                const row = seasons.itemAtIndex(other)
                let nearest = null
                for (let i = 0; i < 6; ++i) {
                    const card = findChild(row, "episodeCard" + i)
                    if (card && (!nearest || Math.abs(card.mapToItem(null, card.width / 2, 0).x - x)
                                 < Math.abs(nearest.mapToItem(null, nearest.width / 2, 0).x - x)))
                        nearest = card
                }
                verify(nearest !== null && nearest.objectName !== "episodeCard0", "a card other than the first lies nearest")
                walk.press(key, "to the other season")
                compare(walk.identity(walk.focused()).value, walk.identity(nearest).value,
                        "landed on " + walk.describe(walk.focused()) + ", not " + walk.describe(nearest))
            }
        }

        // Every card of both seasons on screen as the focus walks them; Return plays the focused one.
        function test_episodesPanelWalk() {
            const view = started(makePlayer(true, -1))
            openEpisodesPanel(view)
            walk.walkRow(navigation, "second season", false)
            walk.press(Qt.Key_Up, "to the first season")
            walk.walkRow(navigation, "first season", false)
            walk.walkTo(Qt.Key_Right, 3, "into the first season")
            const card = walk.focused()
            const depth = navigation.depth
            keyClick(Qt.Key_Return)
            compare(navigation.depth, depth + 1)
            compare(walk.routeTarget(navigation.top), walk.identity(card).value)
        }

        function test_theEndLeavesLikeBack() {
            const view = started(makePlayer(false, -1))
            players.reachEnd()
            view.viewModel.screenTick()
            view.viewModel.screenTick()
            compare(navigation.depth, 1)
        }

        function test_aCoveredPlayerStops() {
            const view = started(makePlayer(false, -1))
            const tick = child(view, "playerTick")
            verify(tick.running)
            view.visible = false
            verify(!tick.running)
            verify(!players.engineHasItem())
            view.visible = true
            tryVerify(() => players.enginePlaying())
        }

        function test_focusFallsBackToTheProgressBar() {
            const view = started(makePlayer(false, -1))
            keyClick(Qt.Key_Space)
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            keyClick(Qt.Key_Down)
            compare(view.focusedElement, VODPlayerView.AudioTracksBtn)
            // The focused control goes away while the panel is shown.
            child(view, "audioTracksButton").visible = false
            view.checkFocus()
            tryCompare(view, "focusedElement", VODPlayerView.ProgressBar)
            verify(child(view, "swipeSurface").activeFocus)
        }

        function test_errorInsteadOfABlackScreen() {
            const view = makePlayer(false, -1, true)
            const error = child(view, "playerError")
            tryVerify(() => error.visible)
            compare(error.text, "Ошибка воспроизведения. Попробуйте позже")
            keyClick(Qt.Key_Escape)
            compare(navigation.depth, 1)
        }

        function test_bitrateReadout() {
            const view = started(makePlayer(false, -1))
            view.viewModel.isShowBitrate = true
            view.viewModel.screenTick()
            const readout = child(view, "bitrateReadout")
            verify(readout.visible)
            compare(readout.text, "Битрейт :  1mb")
        }
    }
}
