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

        // The visible texts under an item, in tree order.
        function shownTexts(item: Item): var {
            let texts = []
            if (!item.visible)
                return texts
            if (item instanceof Text && item.text.length > 0)
                texts.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                texts = texts.concat(shownTexts(item.children[i]))
            return texts
        }

        function test_failedDeviceListShowsAnErrorWithRetry_data() {
            return [
                {tag: "devices come back", withDevices: true},
                {tag: "no devices come back", withDevices: false},
            ]
        }

        function test_failedDeviceListShowsAnErrorWithRetry(data) {
            fixture.signInAndOpen()
            fixture.failAccount(true)
            const view = show()
            const host = findNamed(view, "devicesHost")
            tryVerify(() => findNamed(host, "retryButton") !== null, 10000)
            verify(findNamed(view, "noDevices") === null)
            // One message, then its retry.
            compare(shownTexts(host), ["Не удалось загрузить список устройств", "Попробовать еще раз"])
            const retry = findNamed(view, "retryButton")
            // Signing out stays possible; the retry is one step to the right.
            const signOut = findNamed(view, "signOutButton")
            verify(signOut.activeFocus)
            verify(findNamed(view, "appVersion").visible)
            keyClick(Qt.Key_Right)
            verify(retry.activeFocus)
            shoot(view, "settings-failed")

            if (data.withDevices)
                fixture.failAccount(false)
            else
                fixture.answerAccountWithoutDevices()
            keyClick(Qt.Key_Return)
            tryVerify(() => findNamed(view, "deviceList") !== null, 10000)
            const list = findNamed(view, "deviceList")
            compare(list.count, data.withDevices ? 2 : 0)
            compare(shownTexts(host).indexOf("Не удалось загрузить список устройств"), -1)
            // The focus is on something on show: the first device, or signing out without one.
            const focused = view.Window.activeFocusItem
            if (data.withDevices) {
                verify(list.activeFocus)
                compare(list.currentIndex, 0)
                verify(list.currentItem.current)
            } else {
                compare(focused, signOut)
            }
            shoot(view, "settings-retried-" + (data.withDevices ? "devices" : "none"))
            // The remote goes on from there.
            if (data.withDevices) {
                keyClick(Qt.Key_Left)
                verify(signOut.activeFocus)
            }
        }
    }
}
