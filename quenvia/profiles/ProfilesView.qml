pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The profile list: a card per profile of the account (the current one with
// a check mark, a child's with its age mark), then "Добавить", which shows how
// profiles are edited on the web site. Below the cards, for a child's profile
// while an adult's is on show, the button that sets or changes its PIN code.
// Initial focus: the current profile's card; it comes back to the card that
// had it when a covering screen closes.
FocusScope {
    id: root
    objectName: "profilesView"

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo

    ProfilesViewModel {
        id: profilesViewModel
        coordinator: root.coordinator
        userInfo: root.userInfo
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        anchors.fill: parent
        focus: true
        status: profilesViewModel.state
        onLoad: profilesViewModel.loadData()
        onRetry: profilesViewModel.retry()
        loaded: Component {
            FocusScope {
                id: listPage
                focus: true

                Column {
                    anchors.centerIn: parent
                    spacing: 8

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Сменить профиль"
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.font("Montserrat-Bold", 40)
                    }

                    Item {
                        width: 1
                        height: 40
                    }

                    // An account has at most five profiles: the row fits the screen.
                    Row {
                        objectName: "profileCards"
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 380
                        spacing: 40

                        Repeater {
                            id: cards
                            model: profilesViewModel.profiles

                            delegate: ProfileButtonView {
                                required property int index
                                required property string name
                                required property string ageLabel
                                required property bool isCurrent
                                required property string iconName
                                required property string iconSelectedName

                                objectName: "profileCard" + index
                                y: 20
                                focus: isCurrent
                                text: name
                                icon: iconName
                                iconSelected: iconSelectedName
                                description: ageLabel
                                current: isCurrent
                                onActiveFocusChanged: if (activeFocus) profilesViewModel.chosenRow = index
                                onClicked: profilesViewModel.selectProfile(index)
                            }
                        }

                        ProfileButtonView {
                            objectName: "addProfileCard"
                            y: 20
                            text: "Добавить"
                            icon: "profileAdd"
                            iconSelected: "profileAddSelected"
                            onActiveFocusChanged: if (activeFocus) profilesViewModel.chosenRow = -1
                            onClicked: profilesViewModel.editProfiles()
                        }
                    }

                    Item {
                        width: 1
                        height: 24
                    }

                    // Kept in the layout so the cards do not move when it shows.
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: pinButton.width
                        height: pinButton.height

                        CustomButtonView {
                            id: pinButton
                            objectName: "pinCodeButton"
                            visible: profilesViewModel.chosenCanEdit
                            text: profilesViewModel.chosenHasPinCode ? "Изменить PIN-код" : "Установить PIN-код"
                            onClicked: profilesViewModel.editPinCode(profilesViewModel.chosenRow)
                        }
                    }

                    Text {
                        objectName: "profilesMessage"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 1400
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        visible: text !== ""
                        text: profilesViewModel.message
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.systemFont(30)
                    }
                }
            }
        }
    }

    onVisibleChanged: if (visible) profilesViewModel.reappear()
}
