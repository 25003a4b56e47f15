pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The content root: the tab bar with the selected tab's screen, the screens
// pushed over them (one per route on the navigation path, only the top one on
// show), and the app-wide alert. The back key closes the top screen; the
// focus comes back to where it was when that screen was pushed.
FocusScope {
    id: root

    required property AppViewModel appViewModel
    readonly property alias controller: controller
    readonly property NavigationCoordinator coordinator: controller.coordinator
    readonly property SelectGate selectGate: selectGate
    property var pages: []

    ContentController {
        id: controller
        appViewModel: root.appViewModel
    }

    // Behind the tabs; a pushed screen covers the window (where it does not, the window's colour is
    // the same), so this is not drawn under it in every frame of a video or an animation.
    Rectangle {
        anchors.fill: parent
        visible: tabsPage.visible
        color: Theme.backgroundColor
    }

    SpatialScope {
        id: tabsPage
        objectName: "tabsPage"
        anchors.fill: parent
        focus: true
        property Item savedFocus: null

        TabBar {
            id: tabBar
            objectName: "tabBar"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            controller: controller
            focus: true
            // Down enters the tab's screen at its own focus.
            Keys.onDownPressed: (event) => { event.accepted = tabScreen.enter() }
        }

        TabScreen {
            id: tabScreen
            anchors.top: tabBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            controller: controller

            // Up with nothing above it on the tab's screen lands on the selected tab,
            // not on whichever tab lies nearest (which would switch tabs).
            Keys.onUpPressed: (event) => {
                event.accepted = SpatialNavigator.candidate(tabScreen, tabScreen.Window.activeFocusItem, Qt.Key_Up) === null
                if (event.accepted)
                    tabBar.focusSelected()
            }
        }

        // Back on a tab's screen goes to the tab bar.
        Keys.onEscapePressed: (event) => {
            if (!tabBar.activeFocus) {
                event.accepted = true
                tabBar.focusSelected()
            }
        }
    }

    Item {
        id: stackHost
        anchors.fill: parent
    }

    Component {
        id: destination
        RouteDestination {
            anchors.fill: parent
        }
    }

    // Brings the pushed screens in line with the path: the path only ever
    // grows or shrinks at its end.
    function sync() {
        const depth = root.coordinator.depth
        const list = root.pages
        while (list.length > depth)
            list.pop().destroy()
        while (list.length < depth) {
            const below = list.length > 0 ? list[list.length - 1] : tabsPage
            // Under an open alert, what had the focus before the alert.
            below.savedFocus = alert.opened ? alert.restoreFocusTo : Window.activeFocusItem
            const page = destination.createObject(stackHost, {
                route: root.coordinator.routeAt(list.length),
                coordinator: root.coordinator,
                userInfo: controller.userInfo
            })
            list.push(page)
            // A new screen takes no select before it is on show.
            selectGate.hold(page)
        }
        root.pages = list
        const top = list.length > 0 ? list[list.length - 1] : tabsPage
        // The top screen is shown and focused before the others are hidden: focus never
        // wanders through a screen as it is hidden, so the covered one keeps its rows as they were.
        top.visible = true
        const saved = top.savedFocus
        top.savedFocus = null
        // A saved item can have left the page meanwhile (a profile switch rebuilds the tabs):
        // then the selected tab, as the tabs page's own focus went with the old tabs.
        let target = saved && saved.visible && root.isWithin(saved, top) ? saved : top
        if (target === tabsPage)
            target = tabBar.selectedTab() ?? tabBar
        // An open alert keeps the focus; the screen gets it when the alert closes.
        if (alert.opened)
            alert.restoreFocusTo = target
        else
            target.forceActiveFocus()
        for (let i = 0; i < list.length - 1; ++i)
            list[i].visible = false
        if (top !== tabsPage)
            tabsPage.visible = false
    }

    function isWithin(item: Item, ancestor: Item): bool {
        for (let it = item; it !== null; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    Connections {
        target: root.coordinator
        function onPathChanged() { root.sync() }
    }

    SelectGate {
        id: selectGate
        objectName: "selectGate"
        window: root.Window.window
    }

    // The back key on a pushed screen that does not handle it itself.
    Keys.onEscapePressed: (event) => {
        if (root.coordinator.depth > 0) {
            event.accepted = true
            root.coordinator.back()
        }
    }

    AppAlert {
        id: alert
        objectName: "appAlert"
        title: root.appViewModel.alertTitle
        message: root.appViewModel.alertMessage
        onDismissed: controller.showAlert = false
    }

    Connections {
        target: controller
        function onShowAlertChanged() {
            if (controller.showAlert)
                alert.open()
        }
    }

    Component.onCompleted: {
        controller.appear()
        tabBar.focusSelected()
        // Raised while this root was being made (the keyring notice), before the connection above was.
        if (controller.showAlert) {
            alert.open()
            alert.restoreFocusTo = tabBar.selectedTab() ?? tabBar
        }
    }
}
