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

    Component {
        id: pickerComponent
        ProfilePickerView {
            anchors.fill: parent
            focus: true
        }
    }

    TestCase {
        name: "Profiles"
        when: windowShown

        // The content root on that profile, chosen in the picker.
        function contentAs(name) {
            const viewModel = profilesPeer.startAs(name)
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            const cards = viewModel.profiles
            for (let i = 0; i < cards.length; ++i)
                if (cards[i].name === name)
                    viewModel.selectProfile(i)
            tryCompare(viewModel, "screenState", AppViewModel.Content, 10000)
            const content = createTemporaryObject(contentComponent, scene, {appViewModel: viewModel})
            content.forceActiveFocus()
            tryCompare(content.controller.userInfo, "name", name)
            return content
        }

        // The named item on the screen on top of the path.
        function onTop(content, name) {
            const pages = content.pages
            return pages.length > 0 ? findChild(pages[pages.length - 1], name) : null
        }

        function openProfiles(content) {
            content.coordinator.push(Routes.profiles())
            tryVerify(() => onTop(content, "profileCard1") !== null, 10000)
        }

        function shot(name) {
            const dir = profilesPeer.shotsDir()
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

        function test_adultToChildAndBackWithThePin() {
            const content = contentAs("Андрей")
            const userInfo = content.controller.userInfo
            verify(content.controller.tabs.indexOf(TabSelection.Home) >= 0)
            openProfiles(content)
            // The current profile's card has the focus and the check mark.
            tryVerify(() => onTop(content, "profileCard0").activeFocus)
            verify(findChild(onTop(content, "profileCard0"), "currentMark").visible)
            verify(!findChild(onTop(content, "profileCard1"), "currentMark").visible)
            compare(findChild(onTop(content, "profileCard1"), "profileDescription").text, "6+")
            // An adult's own card offers no PIN code; the child's does.
            verify(!onTop(content, "pinCodeButton").visible)
            keyClick(Qt.Key_Right)
            verify(onTop(content, "profileCard1").activeFocus)
            verify(onTop(content, "pinCodeButton").visible)
            compare(onTop(content, "pinCodeButton").text, "Изменить PIN-код")
            shot("profiles-adult")

            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 0, 10000)
            compare(userInfo.name, "Маша")
            verify(userInfo.isChild)
            compare(profilesPeer.tokenProfileId(), profilesPeer.profileId("Маша"))
            // The child's tabs only.
            compare(content.controller.tabs.indexOf(TabSelection.Home), -1)
            verify(content.controller.tabs.indexOf(TabSelection.Kids) >= 0)

            // Back to the adult: the PIN code is asked.
            openProfiles(content)
            tryVerify(() => onTop(content, "profileCard1").activeFocus)
            verify(!onTop(content, "pinCodeButton").visible)
            keyClick(Qt.Key_Left)
            verify(onTop(content, "profileCard0").activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 2)
            tryVerify(() => onTop(content, "digitKey1") !== null && onTop(content, "digitKey1").activeFocus, 10000)
            compare(onTop(content, "pinTitle").text, "Введите PIN-код")
            const padAt = onTop(content, "pinPad").mapToItem(null, 0, 0)
            // A wrong code: said, the keypad stays, nothing switched.
            typeOnKeyboard("1111")
            compare(onTop(content, "pinMessage").text, "Неверный PIN-код. Попробуйте еще раз")
            // The message had its room: nothing moved, also once the screen is laid out again.
            waitForRendering(onTop(content, "pinPad"))
            compare(onTop(content, "pinPad").mapToItem(null, 0, 0), padAt)
            verify(onTop(content, "digitKey1").activeFocus)
            compare(content.coordinator.depth, 2)
            compare(userInfo.name, "Маша")
            shot("pin-check-wrong")
            // The right one with the remote's pad: 1 at the start, then Right for 2, 3, 4.
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 0, 10000)
            compare(userInfo.name, "Андрей")
            verify(!userInfo.isChild)
            verify(content.controller.tabs.indexOf(TabSelection.Home) >= 0)
        }

        function test_forgottenPinIsCalled() {
            const content = contentAs("Маша")
            openProfiles(content)
            tryVerify(() => onTop(content, "profileCard1").activeFocus)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            tryVerify(() => onTop(content, "digitKey1") !== null && onTop(content, "digitKey1").activeFocus, 10000)
            keyClick(Qt.Key_Down)
            verify(onTop(content, "remindButton").activeFocus)
            compare(onTop(content, "remindButton").text, "Забыли PIN-код?")
            keyClick(Qt.Key_Return)
            tryVerify(() => onTop(content, "pinCountdown").visible, 10000)
            verify(onTop(content, "pinCountdown").text.indexOf("через 1:00") >= 0
                   || onTop(content, "pinCountdown").text.indexOf("через 0:5") >= 0)
            // The button went away with the call: the pad has the focus again.
            verify(!onTop(content, "remindButton").visible)
            tryVerify(() => onTop(content, "digitKey1").activeFocus)
            shot("pin-reminder")
            typeOnKeyboard("1234")
            tryCompare(content.coordinator, "depth", 0, 10000)
            compare(content.controller.userInfo.name, "Андрей")
        }

        function test_setChangeAndRemoveAChildsPin() {
            const content = contentAs("Андрей")
            openProfiles(content)
            tryVerify(() => onTop(content, "profileCard0").activeFocus)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Down)
            verify(onTop(content, "pinCodeButton").activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 2)
            tryVerify(() => onTop(content, "digitKey1") !== null && onTop(content, "digitKey1").activeFocus, 10000)
            compare(onTop(content, "pinTitle").text, "Придумайте PIN-код")
            shot("pin-set-new")
            typeOnKeyboard("5678")
            compare(onTop(content, "pinTitle").text, "Повторите PIN-код")
            typeOnKeyboard("5678")
            tryCompare(content.coordinator, "depth", 1, 10000)
            compare(profilesPeer.serverPin("Маша"), "5678")
            // Back on the list, where the focus was.
            tryVerify(() => onTop(content, "pinCodeButton").activeFocus)

            // Removing it.
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 2)
            tryVerify(() => onTop(content, "removePinButton") !== null && onTop(content, "removePinButton").visible,
                      10000)
            tryVerify(() => onTop(content, "digitKey1").activeFocus)
            keyClick(Qt.Key_Down)
            verify(onTop(content, "removePinButton").activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 1, 10000)
            compare(profilesPeer.serverPin("Маша"), "")
            tryCompare(onTop(content, "pinCodeButton"), "text", "Установить PIN-код", 10000)

            // Without a code the child leaves freely.
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 0, 10000)
            compare(content.controller.userInfo.name, "Маша")
            openProfiles(content)
            tryVerify(() => onTop(content, "profileCard1").activeFocus)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 0, 10000)
            compare(content.controller.userInfo.name, "Андрей")
        }

        // "Добавить" shows how profiles are edited; Back returns to it.
        function test_addCardShowsTheWebSite() {
            const content = contentAs("Андрей")
            openProfiles(content)
            tryVerify(() => onTop(content, "profileCard0").activeFocus)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            verify(onTop(content, "addProfileCard").activeFocus)
            verify(!onTop(content, "pinCodeButton").visible)
            keyClick(Qt.Key_Return)
            tryCompare(content.coordinator, "depth", 2)
            compare(content.coordinator.top.kind, RouteKind.ProfileEdit)
            keyClick(Qt.Key_Escape)
            tryCompare(content.coordinator, "depth", 1)
            tryVerify(() => onTop(content, "addProfileCard").activeFocus)
        }

        // A restart on the locked child: the picker asks for the code.
        function test_pickerAsksForThePinAfterARestart() {
            const viewModel = profilesPeer.startAs("Маша")
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            compare(viewModel.lockedProfileId, profilesPeer.profileId("Маша"))
            const picker = createTemporaryObject(pickerComponent, scene, {appViewModel: viewModel})
            picker.forceActiveFocus()
            tryVerify(() => findChild(picker, "profileCard0") !== null && findChild(picker, "profileCard0").activeFocus)
            keyClick(Qt.Key_Return)
            const sheet = findChild(picker, "pinCodeSheet")
            tryVerify(() => sheet.opened)
            tryVerify(() => findChild(sheet, "digitKey1") !== null && findChild(sheet, "digitKey1").activeFocus, 10000)
            compare(findChild(sheet, "pinDescription").text,
                    "Профиль «Маша» защищен PIN-кодом. Введите его, чтобы перейти в профиль «Андрей»")
            typeOnKeyboard("4321")
            compare(findChild(sheet, "pinMessage").text, "Неверный PIN-код. Попробуйте еще раз")
            compare(viewModel.screenState, AppViewModel.Profiles)
            shot("picker-pin")
            // Back closes the sheet; the card is chosen again.
            keyClick(Qt.Key_Escape)
            verify(!sheet.opened)
            tryVerify(() => findChild(picker, "profileCard0").activeFocus)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(sheet, "digitKey1") !== null && findChild(sheet, "digitKey1").activeFocus, 10000)
            typeOnKeyboard("1234")
            tryCompare(viewModel, "screenState", AppViewModel.Content)
            verify(viewModel.hasSelectedProfile)
        }

        // The locked child itself opens without a code.
        function test_pickerOpensTheLockedProfileItself() {
            const viewModel = profilesPeer.startAs("Маша")
            tryCompare(viewModel, "state", ViewModelStatus.Loaded, 10000)
            const picker = createTemporaryObject(pickerComponent, scene, {appViewModel: viewModel})
            picker.forceActiveFocus()
            tryVerify(() => findChild(picker, "profileCard0") !== null && findChild(picker, "profileCard0").activeFocus)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            tryCompare(viewModel, "screenState", AppViewModel.Content, 10000)
            verify(!findChild(picker, "pinCodeSheet").opened)
        }
    }
}
