pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The sign-in start screen: a code to confirm on a phone, as text and as a QR
// code of the site's code page, kept current while the screen is on show; the
// phone-number sign-in; the platform account where the platform has one.
// Initial focus: the phone sign-in button (the error view's retry when no
// code could be had).
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo

    AuthViewModel {
        id: viewModel
        objectName: "authViewModel"
        coordinator: root.coordinator
        userInfo: root.userInfo
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        id: host
        anchors.fill: parent
        focus: true
        status: viewModel.status
        onLoad: viewModel.appear()
        onRetry: viewModel.retry()
        loaded: Component {
            SpatialScope {
                focus: true

                Row {
                    anchors.centerIn: parent
                    spacing: 120

                    QRCodeView {
                        objectName: "authQrCode"
                        url: viewModel.url
                        title: "Вход"
                        subheader: "Отсканируйте QR-код телефоном"
                    }

                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 760
                        spacing: 28

                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Или откройте на телефоне или компьютере страницу " + AppInfo.siteUrl
                                  + "/code и введите код:"
                            textFormat: Text.PlainText
                            color: Theme.textMuted
                            font: Theme.systemFont(32)
                        }

                        Text {
                            objectName: "deviceCode"
                            text: viewModel.code
                            textFormat: Text.PlainText
                            color: "white"
                            font: Theme.font("Montserrat-Bold", 96)
                        }

                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Код обновится сам, когда устареет. После подтверждения вход выполнится автоматически."
                            textFormat: Text.PlainText
                            color: Theme.textMuted
                            font: Theme.systemFont(26)
                        }

                        Item {
                            width: 1
                            height: 20
                        }

                        CustomButtonView {
                            objectName: "phoneSignInButton"
                            focus: true
                            fixedWidth: 640
                            busy: viewModel.busy
                            text: "Войти по номеру телефона"
                            onClicked: if (!viewModel.busy) root.coordinator.push(Routes.authByPhone())
                        }

                        CustomButtonView {
                            objectName: "platformSignInButton"
                            visible: viewModel.platformSignInAvailable
                            fixedWidth: 640
                            busy: viewModel.busy
                            text: "Войти через Apple"
                            onClicked: viewModel.signInWithPlatformAccount()
                        }

                        LoginMessage {
                            width: parent.width
                            login: viewModel
                        }
                    }
                }
            }
        }
    }

    // The poll runs while the screen is on show: covered or closed, it stops.
    onVisibleChanged: visible ? viewModel.appear() : viewModel.disappear()
    Component.onCompleted: if (visible) viewModel.appear()
    Component.onDestruction: viewModel.disappear()
}
