pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The settings screen: signing out on this device (after a confirmation),
// linking the platform account where the platform has one, this app's
// version, and the account's devices other than browsers. The device list
// loads on its own; signing out and the version do not wait for it, so a
// dead server never keeps the user from signing out. The sign-out button has
// the initial focus.
FocusScope {
    id: root
    objectName: "settingsView"

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo

    SettingsViewModel {
        id: viewModel
        coordinator: root.coordinator
        userInfo: root.userInfo
    }

    // A sign-out under way finishes before the screen can close.
    Keys.onEscapePressed: (event) => { event.accepted = viewModel.isSigningOut }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Text {
        id: heading
        x: 96
        y: 64
        text: "Настройки"
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font("Montserrat-Bold", 56)
    }

    Column {
        id: accountColumn
        x: 96
        y: heading.y + heading.height + 48
        width: 620
        spacing: 28

        Text {
            text: "Аккаунт"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-SemiBold", 36)
        }

        Text {
            objectName: "profileName"
            width: parent.width
            visible: root.userInfo.isAuth && root.userInfo.name.length > 0
            text: "Профиль: " + root.userInfo.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textMuted
            font: Theme.font("Montserrat", 28)
        }

        CustomButtonView {
            id: signOutButton
            objectName: "signOutButton"
            focus: true
            text: viewModel.isSigningOut ? "Выходим…" : "Выйти из аккаунта"
            fixedWidth: 520
            busy: viewModel.isSigningOut
            onClicked: {
                // Every confirmation starts on "Выйти".
                confirmButton.focus = true
                confirmation.open()
            }
        }

        CustomButtonView {
            objectName: "linkPlatformAccountButton"
            visible: viewModel.canLinkPlatformAccount
            text: "Привязать Apple ID"
            fixedWidth: 520
            busy: viewModel.isLinking || viewModel.isSigningOut
            onClicked: viewModel.linkPlatformAccount()
        }

        Text {
            objectName: "platformAccountLinked"
            visible: viewModel.platformAccountAvailable && viewModel.isAppleConnected
            text: "Apple ID привязан"
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.font("Montserrat", 28)
        }

        Text {
            objectName: "settingsMessage"
            width: parent.width
            visible: text.length > 0
            text: viewModel.message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.primaryColor
            font: Theme.font("Montserrat-SemiBold", 28)
        }

        Text {
            objectName: "appVersion"
            topPadding: 24
            text: "Версия приложения " + viewModel.appVersion
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.font("Montserrat", 28)
        }
    }

    Item {
        id: devicesArea
        x: 800
        y: accountColumn.y
        width: root.width - x - 96
        height: root.height - y - 48

        Text {
            id: devicesHeading
            text: "Устройства"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-SemiBold", 36)
        }

        StateHost {
            id: devicesHost
            objectName: "devicesHost"
            readonly property bool failed: viewModel.state === ViewModelStatus.Failed
            y: devicesHeading.height + 24
            width: parent.width
            // A failed load shows its one line and its retry, level with the buttons on the left.
            height: failed ? 200 : Math.min(parent.height - y, 600)
            errorMessage: "Не удалось загрузить список устройств"
            status: viewModel.state
            onLoad: viewModel.loadData()
            onRetry: viewModel.retry()
            loaded: Component {
                FocusScope {
                    // Made by a retry from the error view, whose button took the focus with it:
                    // the focus moves on to the first device, or to signing out when there is none.
                    Component.onCompleted: {
                        if (!devicesHost.activeFocus)
                            return
                        if (deviceList.count > 0) {
                            deviceList.currentIndex = 0
                            deviceList.forceActiveFocus()
                        } else {
                            signOutButton.forceActiveFocus()
                        }
                    }

                    Text {
                        objectName: "noDevices"
                        y: 8
                        visible: deviceList.count === 0
                        text: "К аккаунту пока не подключены другие устройства"
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                        font: Theme.font("Montserrat", 28)
                    }

                    ListView {
                        id: deviceList
                        objectName: "deviceList"
                        anchors.fill: parent
                        visible: count > 0
                        focus: true
                        activeFocusOnTab: count > 0
                        keyNavigationEnabled: true
                        clip: true
                        spacing: 16
                        model: viewModel.devices
                        delegate: DeviceRow {
                            width: deviceList.width
                            current: deviceList.activeFocus && ListView.isCurrentItem
                        }
                    }
                }
            }
        }
    }

    ModalLayer {
        id: confirmation
        objectName: "signOutConfirmation"

        Rectangle {
            anchors.centerIn: parent
            width: 900
            height: confirmColumn.implicitHeight + 100
            radius: 24
            color: Theme.blackMidnight

            Column {
                id: confirmColumn
                anchors.centerIn: parent
                width: parent.width - 120
                spacing: 28

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Выйти из аккаунта?"
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.font("Montserrat-Bold", 40)
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "На этом устройстве вы выйдете из аккаунта. Чтобы снова смотреть по подписке, войдите еще раз"
                    textFormat: Text.PlainText
                    color: Theme.grey
                    font: Theme.systemFont(30)
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 32

                    CustomButtonView {
                        id: confirmButton
                        objectName: "confirmSignOutButton"
                        focus: true
                        text: "Выйти"
                        fixedWidth: 280
                        KeyNavigation.right: cancelButton
                        onClicked: {
                            confirmation.close()
                            viewModel.signOut()
                        }
                    }

                    CustomButtonView {
                        id: cancelButton
                        objectName: "cancelSignOutButton"
                        text: "Отмена"
                        fixedWidth: 280
                        KeyNavigation.left: confirmButton
                        onClicked: confirmation.close()
                    }
                }
            }
        }
    }
}
