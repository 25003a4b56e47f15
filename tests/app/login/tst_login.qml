pragma ComponentBehavior: Bound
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
        name: "SignIn"
        when: windowShown

        readonly property string demoPhone: "+79000000000"

        function makeContent() {
            const viewModel = loginPeer.freshStart()
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            content.controller.appear()
            return content
        }

        // The named item on the screen on top of the path.
        function onTop(content, name) {
            const pages = content.pages
            return pages.length > 0 ? findChild(pages[pages.length - 1], name) : null
        }

        function shot(name) {
            const dir = loginPeer.shotsDir()
            if (dir === "")
                return
            let saved = false
            scene.grabToImage(result => {
                result.saveToFile(dir + "/" + name + ".png")
                saved = true
            })
            tryVerify(() => saved)
        }

        function typeOnKeyboard(digits) {
            for (let i = 0; i < digits.length; ++i)
                keyClick(digits[i])
        }

        function test_deviceCodeSignIn() {
            const content = makeContent()
            content.coordinator.push(Routes.auth())
            tryVerify(() => onTop(content, "deviceCode") !== null && onTop(content, "deviceCode").text.length === 6,
                      10000)
            const code = onTop(content, "deviceCode").text
            verify(onTop(content, "qrCode").valid)
            tryVerify(() => onTop(content, "phoneSignInButton").activeFocus)
            // No platform account on this platform: no button for it.
            verify(!onTop(content, "platformSignInButton").visible)
            shot("auth-qr")

            verify(loginPeer.approve(code))
            tryCompare(content.coordinator, "depth", 0, 15000)
            verify(loginPeer.signedIn())
            compare(content.controller.userInfo.isAuth, true)
            compare(content.controller.userInfo.name, "Андрей")
        }

        function test_phoneSignInClosesThreeScreens() {
            const content = makeContent()
            content.coordinator.push(Routes.auth())
            tryVerify(() => onTop(content, "phoneSignInButton") !== null
                      && onTop(content, "phoneSignInButton").activeFocus, 10000)
            const authScreen = content.pages[0]
            const authViewModel = findChild(authScreen, "authViewModel")
            verify(authViewModel.polling)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 2)
            // Covered, the start screen asks nothing.
            verify(!authViewModel.polling)
            tryVerify(() => onTop(content, "phoneNumber") !== null && onTop(content, "phoneNumber").text === "+7",
                      10000)
            // The pad has the focus on its first key; the remote walks along it.
            tryVerify(() => onTop(content, "digitKey1").activeFocus)
            tryVerify(() => !content.selectGate.holding)
            for (let i = 0; i < 8; ++i)
                keyClick(Qt.Key_Right)
            verify(onTop(content, "digitKey9").activeFocus)
            keyClick(Qt.Key_Return)
            // The rest on a keyboard, with a slip corrected.
            typeOnKeyboard("0000000001")
            keyClick(Qt.Key_Backspace)
            compare(onTop(content, "phoneNumber").text, "+79000000000")
            shot("auth-phone")

            keyClick(Qt.Key_Down)
            verify(onTop(content, "sendCodeButton").activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 3, 10000)
            tryVerify(() => onTop(content, "resendCountdown") !== null && onTop(content, "resendCountdown").visible)
            verify(onTop(content, "resendCountdown").text.indexOf("через 1:00") >= 0
                   || onTop(content, "resendCountdown").text.indexOf("через 0:5") >= 0)
            verify(!onTop(content, "resendButtons").visible)
            tryVerify(() => onTop(content, "digitKey1").activeFocus)
            shot("auth-code")

            const code = loginPeer.phoneCode(demoPhone)
            compare(code.length, 4)
            typeOnKeyboard(code)
            tryCompare(content.coordinator, "depth", 0, 10000)
            verify(content.controller.userInfo.isAuth)
            compare(content.controller.userInfo.name, "Андрей")
        }

        function test_pollRunsOnlyWhileTheStartScreenIsOnShow() {
            const content = makeContent()
            content.coordinator.push(Routes.auth())
            tryVerify(() => findChild(content.pages[0], "authViewModel") !== null)
            const authViewModel = findChild(content.pages[0], "authViewModel")
            tryVerify(() => authViewModel.polling)
            tryVerify(() => onTop(content, "phoneSignInButton") !== null
                      && onTop(content, "phoneSignInButton").activeFocus, 10000)
            keyClick(Qt.Key_Return)
            verify(!authViewModel.polling)
            // Back on the start screen: the focus returns to where it was and the poll goes on.
            keyClick(Qt.Key_Escape)
            tryCompare(content.coordinator, "depth", 1)
            verify(authViewModel.polling)
            tryVerify(() => onTop(content, "phoneSignInButton").activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(content.coordinator, "depth", 0)
        }

        function test_invalidNumberSendsNothing() {
            const content = makeContent()
            content.coordinator.push(Routes.authByPhone())
            tryVerify(() => onTop(content, "phoneNumber") !== null && onTop(content, "phoneNumber").text === "+7",
                      10000)
            const before = loginPeer.requests("POST", "/v1/auth/send-phone-code")
            typeOnKeyboard("900")
            keyClick(Qt.Key_Down)
            const padAt = onTop(content, "phonePad").mapToItem(null, 0, 0)
            // The screen takes the select once it has been drawn.
            tryVerify(() => !content.selectGate.holding)
            keyClick(Qt.Key_Return)
            tryVerify(() => onTop(content, "loginMessage").visible)
            compare(onTop(content, "loginMessage").text, "Номер набран неверно. Проверьте его")
            // The message had its room: nothing moved, also once the screen is laid out again.
            waitForRendering(onTop(content, "phonePad"))
            compare(onTop(content, "phonePad").mapToItem(null, 0, 0), padAt)
            shot("auth-phone-invalid")
            wait(200)
            compare(loginPeer.requests("POST", "/v1/auth/send-phone-code"), before)
            compare(content.coordinator.depth, 1)
        }

        function test_heldSelectTypesOneDigit_data() {
            return [
                {tag: "OK", key: Qt.Key_Return},
                {tag: "Enter", key: Qt.Key_Enter},
                {tag: "Select", key: Qt.Key_Select},
            ]
        }

        // Holding OK on a key for 1.5 s types its digit once; the next press types it again.
        function test_heldSelectTypesOneDigit(data) {
            const content = makeContent()
            content.coordinator.push(Routes.authByPhone())
            tryVerify(() => onTop(content, "phoneNumber") !== null && onTop(content, "phoneNumber").text === "+7",
                      10000)
            tryVerify(() => onTop(content, "digitKey1").activeFocus)
            // The screen takes the select once it has been drawn.
            tryVerify(() => !content.selectGate.holding)
            loginPeer.holdKey(data.key, 21)
            compare(onTop(content, "phoneNumber").text, "+71")
            keyClick(data.key)
            compare(onTop(content, "phoneNumber").text, "+711")
        }

        // A new code by SMS: the screen says so, and nothing on it moves.
        function test_resendBySmsSaysSo() {
            const content = makeContent()
            content.coordinator.push(Routes.authCode(demoPhone, new Date(Date.now() - 61000)))
            tryVerify(() => onTop(content, "resendButtons") !== null && onTop(content, "resendButtons").visible, 10000)
            const text = onTop(content, "deliveryText")
            verify(text.text.startsWith("Мы звоним на номер +79000000000."))
            const padAt = onTop(content, "codePad").mapToItem(null, 0, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Right)
            verify(onTop(content, "resendSmsButton").activeFocus)
            tryVerify(() => !content.selectGate.holding)
            keyClick(Qt.Key_Return)
            tryCompare(text, "text", "Мы отправили SMS с кодом на номер +79000000000. Введите код из сообщения.", 10000)
            tryVerify(() => onTop(content, "resendCountdown").visible)
            compare(onTop(content, "loginMessage").text, "Код отправлен")
            compare(loginPeer.requests("POST", "/v1/auth/send-sms-code"), 1)
            verify(onTop(content, "digitKey1").activeFocus)
            waitForRendering(onTop(content, "codePad"))
            compare(onTop(content, "codePad").mapToItem(null, 0, 0), padAt)
            shot("auth-code-sms")
        }

        function test_wrongCodeKeepsTheScreen() {
            const content = makeContent()
            content.coordinator.push(Routes.authCode(demoPhone, new Date()))
            tryVerify(() => onTop(content, "digitKey1") !== null && onTop(content, "digitKey1").activeFocus, 10000)
            typeOnKeyboard("1234")
            tryVerify(() => onTop(content, "loginMessage").visible, 10000)
            compare(onTop(content, "loginMessage").text, "Код неверный или устарел")
            compare(content.coordinator.depth, 1)
            verify(!content.controller.userInfo.isAuth)
            // Still usable: the pad keeps the focus and takes digits again.
            verify(onTop(content, "digitKey1").activeFocus)
            keyClick(Qt.Key_Return)
            verify(!onTop(content, "loginMessage").visible)
        }
    }
}
