pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quenvia

// The screen in a visible scene: the spatial moves only find items on show.
Item {
    id: scene
    width: 1920
    height: 1080

    TestCase {
        id: testCase
        name: "SettingsView"
        when: windowShown

        // As on the navigation path: unused arrows move the focus geometrically.
        Component {
            id: viewComponent
            SpatialScope {
                width: 1920
                height: 1080
                focus: true
                SettingsView {
                    anchors.fill: parent
                    focus: true
                    coordinator: fixture.coordinator
                    userInfo: fixture.userInfo
                }
            }
        }

        function findNamed(item: Item, name: string): Item {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function show(): Item {
            const view = createTemporaryObject(viewComponent, scene)
            verify(view)
            view.forceActiveFocus()
            return view
        }

        function shoot(view: Item, name: string) {
            const path = fixture.shotPath(name)
            if (path.length === 0)
                return
            let done = false
            view.grabToImage((result) => { result.saveToFile(path); done = true })
            tryVerify(() => done, 5000)
        }

        function test_devicesVersionAndTheSignOutKeyWalk() {
            fixture.signInAndOpen()
            const view = show()
            const signOut = findNamed(view, "signOutButton")
            verify(signOut.activeFocus)
            tryVerify(() => findNamed(view, "deviceList") !== null && findNamed(view, "deviceList").count === 2, 10000)
            const list = findNamed(view, "deviceList")
            compare(findNamed(list, "deviceName").text, "Pixel")
            compare(findNamed(list, "deviceDetails").text, "Google Pixel 7 · Android 14 · приложение 2.3.1")
            compare(findNamed(list, "deviceIcon").name, "mobile")
            verify(findNamed(view, "appVersion").text.startsWith("Версия приложения "))
            compare(findNamed(view, "profileName").text, "Профиль: Андрей")
            // Linux has no platform account: neither the button nor its state is shown.
            verify(!findNamed(view, "linkPlatformAccountButton").visible)
            verify(!findNamed(view, "platformAccountLinked").visible)
            // Right reaches the device list; Left comes back.
            keyClick(Qt.Key_Right)
            verify(list.activeFocus)
            keyClick(Qt.Key_Left)
            verify(signOut.activeFocus)
            shoot(view, "settings")

            // The confirmation: back closes it and gives the focus back.
            const confirmation = findNamed(view, "signOutConfirmation")
            keyClick(Qt.Key_Return)
            verify(confirmation.visible)
            verify(findNamed(view, "confirmSignOutButton").activeFocus)
            shoot(view, "settings-confirm")
            keyClick(Qt.Key_Escape)
            verify(!confirmation.visible)
            verify(signOut.activeFocus)
            compare(fixture.coordinator.depth, 2)
            // "Отмена" keeps the user signed in.
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            verify(findNamed(view, "cancelSignOutButton").activeFocus)
            keyClick(Qt.Key_Return)
            verify(!confirmation.visible)
            verify(signOut.activeFocus)
            verify(fixture.signedIn())

            // "Выйти": signed out, the screen closes, the page beneath stays.
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            tryCompare(fixture.coordinator, "depth", 1, 5000)
            verify(!fixture.signedIn())
            verify(!fixture.userInfo.isAuth)
        }

        function test_failedDeviceListShowsAnErrorWithRetry() {
            fixture.signInAndOpen()
            fixture.failAccount(true)
            const view = show()
            tryVerify(() => findNamed(view, "devicesFailed").visible, 10000)
            verify(findNamed(view, "noDevices") === null)
            const retry = findNamed(view, "retryButton")
            verify(retry)
            // Signing out stays possible; the retry is one step to the right.
            verify(findNamed(view, "signOutButton").activeFocus)
            verify(findNamed(view, "appVersion").visible)
            keyClick(Qt.Key_Right)
            verify(retry.activeFocus)
            shoot(view, "settings-failed")
            fixture.failAccount(false)
            keyClick(Qt.Key_Return)
            tryVerify(() => findNamed(view, "deviceList") !== null && findNamed(view, "deviceList").count === 2, 10000)
            verify(!findNamed(view, "devicesFailed").visible)
        }
    }
}
