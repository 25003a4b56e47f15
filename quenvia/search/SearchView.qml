pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The search tab: the field with the on-screen keyboard, then the rows
// "Фильмы и сериалы" and "Персоны" of the answer for the text in the field.
// Every change of the text searches at once (the view model keeps only the
// answer for the text now in the field). A physical keyboard types into the
// field from anywhere on the screen. Down from the keyboard reaches the films
// row (or the persons row when there are no films), Down from the films row
// the persons row, Up goes back the same way. The focus starts on the
// keyboard's first key; coming back to the tab (the tab bar's Down gives the
// screen the focus, which it hands to the item that had it last), or from a
// page opened here, brings it back to where it was.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    readonly property SearchViewModel viewModel: viewModel
    readonly property SearchKeyboard keyboard: keyboard
    readonly property MainSectionAssetCollectionView assetsRow: assetsRow
    readonly property MainSectionAssetCollectionView personsRow: personsRow

    // The part with the focus, or that had it last: the scroll follows it.
    enum Area { Keyboard, Assets, Persons }
    property int area: SearchView.Keyboard

    SearchViewModel {
        id: viewModel
    }

    function areaItem(which: int): Item {
        switch (which) {
        case SearchView.Assets: return assetsRow
        case SearchView.Persons: return personsRow
        default: return keyboard
        }
    }

    function focusArea(which: int) {
        root.area = which
        if (which === SearchView.Assets)
            assetsRow.strip.forceActiveFocus()
        else if (which === SearchView.Persons)
            personsRow.strip.forceActiveFocus()
        else
            keyboard.forceActiveFocus()
    }

    // The text the keyboards type into.
    function type(text: string) {
        viewModel.query = viewModel.query + text
    }
    function deleteLast() {
        const query = viewModel.query
        // A character outside the basic plane is two code units.
        const last = query.charCodeAt(query.length - 1)
        const width = query.length > 1 && last >= 0xDC00 && last <= 0xDFFF ? 2 : 1
        viewModel.query = query.substring(0, Math.max(0, query.length - width))
    }

    // A row that empties under the focus hands it to what is left.
    Connections {
        target: viewModel
        function onResultsShown() {
            if (root.area === SearchView.Assets && viewModel.assets.count === 0)
                root.focusArea(viewModel.persons.count > 0 ? SearchView.Persons : SearchView.Keyboard)
            else if (root.area === SearchView.Persons && viewModel.persons.count === 0)
                root.focusArea(viewModel.assets.count > 0 ? SearchView.Assets : SearchView.Keyboard)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Flickable {
        id: flick
        objectName: "scroller"
        anchors.fill: parent
        clip: true
        interactive: false
        contentWidth: width
        contentHeight: column.height
        // The part with the focus in view. The field shows whole with the keyboard, and whenever
        // the focus has left the screen for the tab bar; a row that does not fit below it is
        // scrolled to the top, the field wholly out of sight.
        contentY: {
            const item = root.areaItem(root.area)
            const away = root.visible && !root.activeFocus
            if (root.area === SearchView.Keyboard || away || !item.visible)
                return 0
            if (item.y + item.height <= flick.height)
                return 0
            return Math.max(0, Math.min(item.y, flick.contentHeight - flick.height))
        }
        Behavior on contentY {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        Column {
            id: column
            width: flick.width

            Item {
                width: column.width
                height: keyboard.y + keyboard.height + 16

                SearchField {
                    id: field
                    objectName: "searchField"
                    x: 80
                    y: 32
                    width: parent.width - 160
                    text: viewModel.query
                    caretShown: keyboard.activeFocus
                }

                SearchKeyboard {
                    id: keyboard
                    objectName: "keyboard"
                    onActiveFocusChanged: if (activeFocus) root.area = SearchView.Keyboard
                    x: 80
                    y: field.y + field.height + 28
                    width: implicitWidth
                    height: implicitHeight
                    focus: true
                    onTyped: (text) => root.type(text)
                    onDeleted: root.deleteLast()
                    onCleared: viewModel.query = ""
                }
            }

            MainSectionAssetCollectionView {
                id: assetsRow
                objectName: "assetsRow"
                sideMargin: 20
                cardSpacing: 60
                headerTopPadding: 20
                cardsTopPadding: 20
                cardsBottomPadding: 20
                onActiveFocusChanged: if (activeFocus) root.area = SearchView.Assets
                width: column.width
                height: implicitHeight
                visible: viewModel.assets.count > 0
                title: "Фильмы и сериалы"
                showsHeader: true
                cardKind: CardKind.Poster
                cards: viewModel.assets
                onCardActivated: (route) => root.coordinator.push(route)
            }

            MainSectionAssetCollectionView {
                id: personsRow
                objectName: "personsRow"
                sideMargin: 20
                cardSpacing: 60
                headerTopPadding: 20
                cardsTopPadding: 20
                cardsBottomPadding: 20
                onActiveFocusChanged: if (activeFocus) root.area = SearchView.Persons
                width: column.width
                height: implicitHeight
                visible: viewModel.persons.count > 0
                title: "Персоны"
                showsHeader: true
                cardKind: CardKind.Person
                cards: viewModel.persons
                onCardActivated: (route) => root.coordinator.push(route)
            }
        }
    }

    // Up and Down between the keyboard and the rows.
    Keys.onDownPressed: (event) => {
        if (keyboard.activeFocus) {
            // The last key row: the first row below that has cards.
            event.accepted = true
            if (assetsRow.visible)
                root.focusArea(SearchView.Assets)
            else if (personsRow.visible)
                root.focusArea(SearchView.Persons)
        } else if (assetsRow.activeFocus) {
            event.accepted = true
            if (personsRow.visible) {
                const x = assetsRow.focusedCentreX()
                root.area = SearchView.Persons
                personsRow.focusNearest(x)
            }
        } else {
            event.accepted = personsRow.activeFocus
        }
    }
    Keys.onUpPressed: (event) => {
        if (personsRow.activeFocus) {
            event.accepted = true
            if (assetsRow.visible) {
                const x = personsRow.focusedCentreX()
                root.area = SearchView.Assets
                assetsRow.focusNearest(x)
            } else {
                root.focusArea(SearchView.Keyboard)
            }
        } else if (assetsRow.activeFocus) {
            event.accepted = true
            root.focusArea(SearchView.Keyboard)
        } else {
            // Up from the keyboard's first row leaves the screen for the tab bar.
            event.accepted = false
        }
    }

    // A physical keyboard types into the field wherever the focus is on the screen.
    Keys.onPressed: (event) => {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        if (event.key === Qt.Key_Backspace) {
            event.accepted = true
            root.deleteLast()
            root.focusArea(SearchView.Keyboard)
            return
        }
        const text = event.text
        if (text.length === 0 || text.charCodeAt(0) < 0x20 || text.charCodeAt(0) === 0x7F)
            return
        event.accepted = true
        root.type(text)
        root.focusArea(SearchView.Keyboard)
    }
}
