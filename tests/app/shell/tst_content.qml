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
        name: "ContentRoot"
        when: windowShown

        function makeContent(names, chosen) {
            const viewModel = fixtures.loadedViewModel(names)
            tryCompare(viewModel, "state", ViewModelStatus.Loaded)
            if (chosen >= 0) {
                viewModel.selectProfile(chosen)
                tryCompare(viewModel, "screenState", AppViewModel.Content, 10000)
            }
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            content.controller.appear()
            return content
        }

        function test_tabBarFocus() {
            const content = makeContent([], -1)
            const controller = content.controller
            compare(controller.tabs.length, 7)
            const home = findChild(content, "tab" + TabSelection.Home)
            tryVerify(() => home.activeFocus)
            keyClick(Qt.Key_Right)
            verify(findChild(content, "tab" + TabSelection.Movies).activeFocus)
            compare(controller.selection, TabSelection.Movies)
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_Right)
            verify(findChild(content, "tab" + TabSelection.Search).activeFocus)
            compare(controller.selection, TabSelection.Search)
            keyClick(Qt.Key_Left)
            compare(controller.selection, TabSelection.My)
        }

        function test_childProfileOpensTheKidsTab() {
            const content = makeContent(["*Маша"], 0)
            compare(content.controller.tabs, [TabSelection.Kids, TabSelection.My, TabSelection.Search])
            compare(content.controller.selection, TabSelection.Kids)
            tryVerify(() => findChild(content, "tab" + TabSelection.Kids).activeFocus)
        }

        // A profile switch rebuilds the tabs under the profile list; back on them, the keys still work.
        function test_focusAfterTheTabsWereRebuilt() {
            const content = makeContent(["Андрей", "*Маша"], 0)
            const controller = content.controller
            tryVerify(() => findChild(content, "tab" + TabSelection.Home).activeFocus)
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Right)
            verify(findChild(content, "tab" + TabSelection.My).activeFocus)
            compare(controller.selection, TabSelection.My)
            content.coordinator.push(Routes.profiles())
            fixtures.switchToChild(controller.userInfo, "Маша")
            compare(controller.tabs, [TabSelection.Kids, TabSelection.My, TabSelection.Search])
            content.coordinator.pop()
            compare(content.coordinator.depth, 0)
            tryVerify(() => findChild(content, "tab" + TabSelection.My).activeFocus)
            keyClick(Qt.Key_Left)
            verify(findChild(content, "tab" + TabSelection.Kids).activeFocus)
            compare(controller.selection, TabSelection.Kids)
        }

        function test_escapePopsThePushedScreen() {
            const content = makeContent([], -1)
            const coordinator = content.coordinator
            keyClick(Qt.Key_Right)
            const movies = findChild(content, "tab" + TabSelection.Movies)
            verify(movies.activeFocus)

            coordinator.push(Routes.movie("1d7c1a52-4a36-4f0e-9f39-2f7a3e1b9a01"))
            coordinator.push(Routes.vodPlayer("1d7c1a52-4a36-4f0e-9f39-2f7a3e1b9a01", 120))
            compare(coordinator.depth, 2)
            compare(coordinator.top.caseName, "vodPlayer")
            compare(coordinator.top.payload.position, 120)
            const tabs = findChild(content, "tabsPage")
            verify(!tabs.visible)
            verify(!movies.activeFocus)

            // The remote's back key arrives as Back and closes one screen at a time.
            keyClick(Qt.Key_Back)
            compare(coordinator.depth, 1)
            compare(coordinator.top.caseName, "movie")
            keyClick(Qt.Key_Escape)
            compare(coordinator.depth, 0)
            verify(tabs.visible)
            // The focus is back where it was when the first screen was pushed.
            verify(movies.activeFocus)
            compare(content.controller.selection, TabSelection.Movies)
        }

        // Each route kind gets its own screen: the QR page for profile editing, the settings, the profile list.
        function test_pushedRouteShowsItsScreen() {
            const content = makeContent([], -1)
            const coordinator = content.coordinator
            coordinator.push(Routes.profileEdit())
            tryVerify(() => findChild(content, "qrCode") !== null)
            verify(findChild(content, "placeholderPage") === null)
            coordinator.push(Routes.settings())
            tryVerify(() => findChild(content, "settingsView") !== null)
            verify(findChild(content, "placeholderPage") === null)
            coordinator.push(Routes.profiles())
            tryVerify(() => findChild(content, "profilesView") !== null)
            verify(findChild(content, "placeholderPage") === null)
        }

        function test_alertShowsAndReturnsFocus() {
            const content = makeContent([], -1)
            const home = findChild(content, "tab" + TabSelection.Home)
            tryVerify(() => home.activeFocus)
            content.controller.showAlert = true
            const alert = findChild(content, "appAlert")
            tryVerify(() => alert.visible)
            verify(findChild(content, "alertDismiss").activeFocus)
            keyClick(Qt.Key_Return)
            verify(!alert.visible)
            verify(!content.controller.showAlert)
            verify(home.activeFocus)
        }
        // On a box whose keyring cannot keep the sign-in the viewer is told so, on screen, once the
        // content root shows; dismissed, the focus is back on the tabs.
        function test_noticeThatTheSignInWillNotBeKept() {
            fixtures.useForgettingKeychain()
            try {
                const content = makeContent([], -1)
                const alert = findChild(content, "appAlert")
                tryVerify(() => alert.visible, 3000, "the notice is shown")
                compare(findChild(content, "alertTitle").text, "Вход не сохранится")
                verify(findChild(content, "alertDismiss").activeFocus)
                keyClick(Qt.Key_Return)
                verify(!alert.visible)
                tryVerify(() => findChild(content, "tab" + TabSelection.Home).activeFocus)
            } finally {
                fixtures.useWorkingKeychain()
            }
        }
        function test_alertKeepsTheFocusWhileThePathChanges() {
            const content = makeContent([], -1)
            const coordinator = content.coordinator
            keyClick(Qt.Key_Right)
            const movies = findChild(content, "tab" + TabSelection.Movies)
            verify(movies.activeFocus)
            coordinator.push(Routes.settings())
            const alert = findChild(content, "appAlert")
            const dismiss = findChild(content, "alertDismiss")

            // A screen raises the alert and closes at once (as after a sign-in).
            content.controller.showAlert = true
            tryVerify(() => alert.visible)
            coordinator.pop()
            compare(coordinator.depth, 0)
            verify(alert.visible)
            verify(dismiss.activeFocus)
            // A screen pushed under the open alert does not take the focus from it either.
            coordinator.push(Routes.movie("1d7c1a52-4a36-4f0e-9f39-2f7a3e1b9a01"))
            verify(dismiss.activeFocus)
            keyClick(Qt.Key_Return)
            verify(!alert.visible)
            verify(!content.controller.showAlert)
            // The pushed screen is on show and has the focus; back returns to the tab.
            verify(!findChild(content, "tabsPage").visible)
            verify(!movies.activeFocus)
            keyClick(Qt.Key_Escape)
            compare(coordinator.depth, 0)
            verify(movies.activeFocus)
        }
    }
}
