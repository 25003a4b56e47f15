pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The tab screens. Each is built the first time its tab is selected and then
// kept: its rows, focus and error view survive a tab change. Only the selected
// one is on show. The tab on show when the content root comes up loads at
// once; a tab selected later starts its load only once the user stays on it
// (a walk across the tab bar loads nothing on the way).
Item {
    id: root

    required property ContentController controller
    readonly property int tab: controller.selection
    // The screen of the selected tab; null until it is built.
    readonly property Item currentScreen: {
        for (let i = 0; i < slots.count; ++i) {
            const slot = slots.itemAt(i) as ComponentView
            if (slot && slot.visible)
                return slot.item
        }
        return null
    }

    // Set once the content root has settled its first tab (after the profile's hand-over).
    property bool ready: false
    property int firstTab: -1

    Component.onCompleted: Later.call(root, () => {
        root.firstTab = root.tab
        root.ready = true
    })

    function settleDelay(tab: int): int {
        return tab === root.firstTab ? 0 : 250
    }

    // Gives the focus to the selected tab's screen, where it was last (or its first focus); false
    // when the screen has nothing to focus yet.
    function enter(): bool {
        const screen = root.currentScreen
        if (!screen || !SpatialNavigator.firstFocusable(screen))
            return false
        screen.forceActiveFocus()
        return true
    }

    Repeater {
        id: slots
        model: root.controller.tabs

        delegate: ComponentView {
            id: slot

            required property int modelData
            readonly property bool selected: root.tab === slot.modelData
            property bool built: false

            anchors.fill: parent
            visible: selected
            sourceComponent: !built ? null : root.screenFor(slot.modelData)
            onSelectedChanged: if (selected && root.ready) built = true
            Component.onCompleted: if (selected && root.ready) built = true
            Connections {
                target: root
                function onReadyChanged() {
                    if (slot.selected)
                        slot.built = true
                }
            }
        }
    }

    function screenFor(tab: int): Component {
        switch (tab) {
        case TabSelection.Home: return homeComponent
        case TabSelection.Movies: return moviesComponent
        case TabSelection.Serials: return serialsComponent
        case TabSelection.Kids: return kidsComponent
        case TabSelection.My: return myComponent
        case TabSelection.Tv: return tvComponent
        case TabSelection.Search: return searchComponent
        }
        return null
    }

    Component {
        id: homeComponent
        HomeView {
            objectName: "homeView"
            coordinator: root.controller.coordinator
            userInfo: root.controller.userInfo
            settleDelay: root.settleDelay(TabSelection.Home)
        }
    }

    Component {
        id: moviesComponent
        MoviesView {
            objectName: "moviesView"
            coordinator: root.controller.coordinator
            userInfo: root.controller.userInfo
            settleDelay: root.settleDelay(TabSelection.Movies)
        }
    }

    Component {
        id: serialsComponent
        SerialsView {
            objectName: "serialsView"
            coordinator: root.controller.coordinator
            userInfo: root.controller.userInfo
            settleDelay: root.settleDelay(TabSelection.Serials)
        }
    }

    Component {
        id: kidsComponent
        KidsView {
            objectName: "kidsView"
            coordinator: root.controller.coordinator
            userInfo: root.controller.userInfo
            settleDelay: root.settleDelay(TabSelection.Kids)
        }
    }

    Component {
        id: myComponent
        MyView {
            objectName: "myView"
            coordinator: root.controller.coordinator
            userInfo: root.controller.userInfo
            settleDelay: root.settleDelay(TabSelection.My)
        }
    }

    Component {
        id: tvComponent
        TVView {
            objectName: "tvView"
            coordinator: root.controller.coordinator
            selected: root.tab === TabSelection.Tv
        }
    }

    Component {
        id: searchComponent
        SearchView {
            objectName: "searchView"
            coordinator: root.controller.coordinator
            userInfo: root.controller.userInfo
        }
    }
}
