pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The personal tab "Мое". Signed in: the tiles "Профили", "Подписки" and
// "Настройки" (a child's profile gets only "Профили") above the personal rows;
// signed out: the prompt "Войдите в учетную запись" and the "Войти" button.
// Nothing is drawn while the rows load. The tiles scroll with the rows: the
// rows list leaves room for them above its first row.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    property int settleDelay: 250

    // The tiles scroll out of sight above the screen.
    clip: true

    readonly property MyViewModel viewModel: MyViewModel {
        settleDelay: root.settleDelay
    }

    // Sending the app to the background hides the tab the way leaving it does, and
    // coming back refreshes it. Only a change counts: a box without a window manager
    // may never report the window active.
    property int applicationState: Application.state
    property bool applicationShown: true
    onApplicationStateChanged: {
        applicationShown = applicationState === Qt.ApplicationActive
        follow()
    }

    function follow() {
        if (root.visible && root.applicationShown)
            root.viewModel.appear()
        else
            root.viewModel.disappear()
    }

    // Left for another tab (not covered by a pushed screen), the tab comes back at its top:
    // the tiles its focus again, and the rows scrolled home (again once they have reloaded).
    function showTop() {
        if (root.rowList)
            root.rowList.list.currentIndex = 0
        tiles.focus = Qt.binding(() => root.userInfo.isAuth)
    }
    function scrollHomeWhileOnTiles() {
        if (root.visible && root.rowList && tiles.focus)
            root.rowList.list.contentY = root.rowList.list.originY - root.rowList.list.topMargin
    }
    Connections {
        target: root.rowList ? root.rowList.list : null
        function onCountChanged() { Later.call(root, root.scrollHomeWhileOnTiles) }
    }

    onVisibleChanged: {
        if (!visible && root.coordinator.depth === 0)
            root.showTop()
        if (visible)
            Later.call(root, root.scrollHomeWhileOnTiles)
        follow()
    }
    Component.onCompleted: follow()

    // The rows list of the loaded page; null while there is none.
    property ItemsetRowList rowList: null

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    // Signed in, the tiles take the first focus; signed out, the prompt's button.
    StateHost {
        anchors.fill: parent
        focus: !root.userInfo.isAuth
        // A load shows nothing (idle is the blank branch).
        status: root.viewModel.status === ViewModelStatus.Loading ? ViewModelStatus.Idle : root.viewModel.status
        onRetry: root.viewModel.retry()
        loaded: Component {
            FocusScope {
                focus: true
                Component.onCompleted: root.rowList = rowList

                ItemsetRowList {
                    id: rowList
                    objectName: "rows"
                    anchors.fill: parent
                    visible: root.userInfo.isAuth
                    focus: root.userInfo.isAuth
                    viewModel: root.viewModel
                    topSpace: tiles.height
                    onCardActivated: (route) => root.coordinator.push(route)
                }

                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !root.userInfo.isAuth
                    topPadding: 300
                    spacing: 40

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Войдите в учетную запись"
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.font("Montserrat-Bold", 36)
                    }

                    CustomButtonView {
                        objectName: "signInButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        focus: !root.userInfo.isAuth
                        text: "Войти"
                        prependIcon: "signInIcon"
                        fixedWidth: 420
                        textSize: 32
                        onClicked: root.coordinator.push(Routes.auth())
                    }
                }
            }
        }
    }

    // Each tile has its own gradient (sRGB), not a colour of the palette.
        FocusScope {
            id: tiles
            focus: root.userInfo.isAuth
            // Above the first row, scrolled with the rows; cut off at the screen's top.
            visible: root.userInfo.isAuth && root.rowList !== null && root.rowList.visible
            y: root.rowList ? -root.rowList.list.contentY - root.rowList.list.topMargin : 0
            width: root.width
            // The tiles have a fixed height; a Row measures only items on show.
            height: profilesTile.height + 48

            // Down: the first row's card nearest the tile (a geometric move may pick a row out of sight).
            Keys.onDownPressed: (event) => {
                const item = root.Window.activeFocusItem
                const x = item ? item.mapToItem(null, item.width / 2, 0).x : 0
                event.accepted = root.rowList !== null && root.rowList.focusFirstRow(x)
            }

            Row {
                id: tileRow
                x: 80
                y: 24
                spacing: 60

                MyButtonView {
                    id: profilesTile
                    objectName: "profilesTile"
                    focus: true
                    title: "Профили"
                    description: "Переключайтесь между своими профилями"
                    startColor: Qt.rgba(0.30, 0.01, 0.98, 1)
                    endColor: Qt.rgba(0.62, 0.17, 0.90, 1)
                    onClicked: root.coordinator.push(Routes.profiles())
                }

                MyButtonView {
                    objectName: "subscriptionsTile"
                    visible: !root.userInfo.isChild
                    title: "Подписки"
                    description: "Подключение и отключение услуг"
                    startColor: Qt.rgba(0.62, 0.27, 0.65, 1)
                    endColor: Qt.rgba(0.92, 0.04, 0.41, 1)
                    onClicked: root.coordinator.push(Routes.subscriptions())
                }

                MyButtonView {
                    objectName: "settingsTile"
                    visible: !root.userInfo.isChild
                    title: "Настройки"
                    description: "Управление приложением"
                    startColor: Qt.rgba(0.93, 0.35, 0.35, 1)
                    endColor: Qt.rgba(0.98, 0.63, 0.09, 1)
                    onClicked: root.coordinator.push(Routes.settings())
                }
            }
        }
}
