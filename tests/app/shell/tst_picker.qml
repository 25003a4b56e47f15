import QtQuick
import QtTest
import Quenvia

Item {
    id: scene
    width: 1920
    height: 1080

    Component {
        id: pickerComponent
        ProfilePickerView {
            anchors.fill: parent
            focus: true
        }
    }

    TestCase {
        name: "ProfilePicker"
        when: windowShown

        function makePicker(names) {
            const viewModel = fixtures.loadedViewModel(names)
            tryCompare(viewModel, "state", ViewModelStatus.Loaded)
            const picker = createTemporaryObject(pickerComponent, scene, {appViewModel: viewModel})
            picker.forceActiveFocus()
            // The row makes its cards when it is first laid out.
            tryVerify(() => findChild(picker, "addProfileCard") !== null)
            return picker
        }

        function test_cardsAndLabels() {
            const picker = makePicker(["Папа", "*Маша"])
            const first = findChild(picker, "profileCard0")
            const child = findChild(picker, "profileCard1")
            const add = findChild(picker, "addProfileCard")
            verify(first && child && add)
            compare(first.text, "Папа")
            compare(first.icon, "profileUser")
            compare(child.icon, "profileChild")
            compare(child.iconSelected, "profileChildSelected")
            compare(add.text, "Добавить")
            compare(add.icon, "profileAdd")
        }

        function test_arrowsMoveAlongTheCards() {
            const picker = makePicker(["Папа", "Мама"])
            const cards = [findChild(picker, "profileCard0"), findChild(picker, "profileCard1"),
                           findChild(picker, "addProfileCard")]
            tryVerify(() => cards[0].activeFocus)
            keyClick(Qt.Key_Right)
            verify(cards[1].activeFocus)
            keyClick(Qt.Key_Right)
            verify(cards[2].activeFocus)
            // The last card keeps the focus.
            keyClick(Qt.Key_Right)
            verify(cards[2].activeFocus)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            verify(cards[0].activeFocus)
            // Up and down lead nowhere on the picker.
            keyClick(Qt.Key_Down)
            verify(cards[0].activeFocus)
        }

        function test_addSheetComesAndGoes() {
            const picker = makePicker(["Папа"])
            const add = findChild(picker, "addProfileCard")
            const sheet = findChild(picker, "profileEditSheet")
            keyClick(Qt.Key_Right)
            verify(add.activeFocus)
            keyClick(Qt.Key_Return)
            verify(picker.isProfileEditPresent)
            verify(sheet.visible)
            verify(!add.activeFocus)
            // The back key closes the sheet; the cards are as they were and the focus is back.
            keyClick(Qt.Key_Escape)
            verify(!picker.isProfileEditPresent)
            verify(!sheet.visible)
            verify(add.activeFocus)
            verify(findChild(picker, "profileCard0"))
            compare(picker.profiles.length, 1)
        }

        function test_selectingACardOpensTheContent() {
            const picker = makePicker(["Папа", "Мама"])
            keyClick(Qt.Key_Right)
            // The remote's select key is Return for the screens; held down it selects once.
            keyPress(Qt.Key_Select)
            keyRelease(Qt.Key_Select)
            compare(picker.appViewModel.screenState, AppViewModel.Content)
            verify(picker.appViewModel.hasSelectedProfile)
        }
    }
}
