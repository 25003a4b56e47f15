pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The tab bar at the top of the content root. Moving the focus onto a tab
// selects it, as on a TV; the selected tab keeps a primary-colour mark while
// the focus is elsewhere.
FocusScope {
    id: root

    required property ContentController controller

    implicitHeight: 120

    // The tab labels by tab; the search tab has the magnifier instead.
    function label(tab: int): string {
        switch (tab) {
        case TabSelection.Home: return "Главная"
        case TabSelection.Movies: return "Фильмы"
        case TabSelection.Serials: return "Сериалы"
        case TabSelection.Tv: return "ТВ"
        case TabSelection.Kids: return "Детям"
        case TabSelection.My: return "Мое"
        default: return ""
        }
    }

    function focusSelected() {
        list.currentIndex = root.controller.selectedIndex
        list.forceActiveFocus()
    }

    // The selected tab's button, made the list's current one; null while the list has none.
    function selectedTab(): Item {
        list.currentIndex = root.controller.selectedIndex
        return list.currentItem
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundDarkestColor
    }

    ListView {
        id: list
        objectName: "tabList"
        anchors.centerIn: parent
        width: contentWidth
        height: 72
        orientation: ListView.Horizontal
        spacing: 12
        focus: true
        interactive: false
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        model: root.controller.tabs
        currentIndex: root.controller.selectedIndex

        delegate: CardButton {
            id: tabButton

            required property int modelData
            required property int index
            readonly property bool selected: root.controller.selection === modelData

            objectName: "tab" + modelData
            lifts: false
            radius: height / 2
            width: modelData === TabSelection.Search ? 112 : tabLabel.implicitWidth + 64
            height: 72
            focus: ListView.isCurrentItem
            scale: activeFocus ? 1.06 : 1.0

            onActiveFocusChanged: {
                if (activeFocus) {
                    list.currentIndex = index
                    root.controller.selection = modelData
                }
            }
            onClicked: root.controller.selection = modelData

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: tabButton.activeFocus ? "white" : tabButton.selected ? Theme.unselectedButton : "transparent"
            }

            Rectangle {
                // The selection mark.
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                width: parent.width - 48
                height: 4
                radius: 2
                color: Theme.primaryColor
                visible: tabButton.selected && !tabButton.activeFocus
            }

            Text {
                id: tabLabel
                anchors.centerIn: parent
                visible: tabButton.modelData !== TabSelection.Search
                text: root.label(tabButton.modelData)
                textFormat: Text.PlainText
                color: tabButton.activeFocus ? Theme.black : tabButton.selected ? "white" : Theme.textMuted
                font: Theme.font("Montserrat-SemiBold", 32)
            }

            Image {
                anchors.centerIn: parent
                visible: tabButton.modelData === TabSelection.Search
                width: 40
                height: 40
                sourceSize.width: 40
                sourceSize.height: 40
                source: tabButton.activeFocus ? "qrc:/Quenvia/assets/magnifyingglassSelected.svg"
                                              : "qrc:/Quenvia/assets/magnifyingglass.svg"
            }
        }
    }
}
