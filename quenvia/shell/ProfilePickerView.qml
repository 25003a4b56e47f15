pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// "Кто будет смотреть?": one card per profile of the account, in the server's
// order, then "Добавить", which shows how profiles are edited on the web site.
// Leaving a child's profile that has a PIN code (the one the stored token
// names) for another profile asks for that code first. A choice waits for the
// service's switch; a failed one stays here with its message, and choosing
// again retries.
FocusScope {
    id: root

    required property AppViewModel appViewModel
    property bool isProfileEditPresent: false
    // The card waiting for the PIN code, -1 for none.
    property int pinCodeIndex: -1
    readonly property var profiles: appViewModel.profiles

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Кто будет смотреть?"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 40)
        }

        Item {
            width: 1
            height: 40
        }

        // The row scrolls only when the cards are wider than the screen.
        ListView {
            id: cards
            objectName: "profileCards"
            anchors.horizontalCenter: parent.horizontalCenter
            // Cards are 260 wide: the row hugs them until it reaches the screen's width.
            width: Math.min(count * 300 - 40, 1760)
            height: 380
            orientation: ListView.Horizontal
            spacing: 40
            focus: true
            clip: false
            keyNavigationEnabled: true
            highlightFollowsCurrentItem: false
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: 100
            preferredHighlightEnd: width - 100
            model: root.profiles.length + 1

            delegate: ProfileButtonView {
                required property int index
                // At or past the list's end: the list can shrink under the cards (a refused session empties it).
                readonly property bool isAddCard: index >= root.profiles.length
                readonly property var profile: isAddCard ? null : root.profiles[index]

                objectName: isAddCard ? "addProfileCard" : "profileCard" + index
                y: 20
                focus: ListView.isCurrentItem
                text: isAddCard ? "Добавить" : profile.name
                icon: isAddCard ? "profileAdd" : profile.isChild ? "profileChild" : "profileUser"
                iconSelected: isAddCard ? "profileAddSelected"
                                        : profile.isChild ? "profileChildSelected" : "profileUserSelected"
                description: isAddCard ? undefined : profile.description
                onActiveFocusChanged: if (activeFocus) cards.currentIndex = index
                onClicked: {
                    if (isAddCard) {
                        root.isProfileEditPresent = true
                    } else if (root.appViewModel.pinCodeNeeded(index)) {
                        root.pinCodeIndex = index
                        pinCodeSheet.open()
                    } else {
                        root.appViewModel.selectProfile(index)
                    }
                }
            }
        }

        Text {
            objectName: "pickerMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1400
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: text !== ""
            text: root.appViewModel.switchMessage
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(30)
        }
    }

    ModalLayer {
        id: profileEditSheet
        objectName: "profileEditSheet"
        dim: Theme.backgroundColor
        onOpenedChanged: root.isProfileEditPresent = opened

        ProfileEditView {
            anchors.fill: parent
            focus: true
        }
    }

    ModalLayer {
        id: pinCodeSheet
        objectName: "pinCodeSheet"
        dim: Theme.backgroundColor
        onDismissed: root.pinCodeIndex = -1

        ComponentView {
            anchors.fill: parent
            focus: true
            sourceComponent: pinCodeSheet.opened ? pinCodeComponent : null
        }
    }

    Component {
        id: pinCodeComponent
        FocusScope {
            focus: true

            ProfilePinCodeViewModel {
                id: pickerPinViewModel
                checkProfileId: root.appViewModel.lockedProfileId
                nextProfileId: root.pinCodeIndex >= 0 ? root.profiles[root.pinCodeIndex].id : ""
                viewState: PinCodeView.Check
                descriptionText: root.appViewModel.pinCodeDescription(root.pinCodeIndex)
                switchesProfile: false
                onAccepted: {
                    const index = root.pinCodeIndex
                    root.appViewModel.unlock()
                    // Closed once the view model has finished with its signal.
                    Qt.callLater(() => {
                        pinCodeSheet.close()
                        root.appViewModel.selectProfile(index)
                    })
                }
            }

            StateHost {
                anchors.fill: parent
                focus: true
                status: pickerPinViewModel.state
                onLoad: pickerPinViewModel.loadData()
                onRetry: pickerPinViewModel.retry()
                loaded: Component {
                    ProfilePinCodePanel {
                        focus: true
                        viewModel: pickerPinViewModel
                    }
                }
            }

            Component.onCompleted: pickerPinViewModel.appear()
            Component.onDestruction: pickerPinViewModel.disappear()
        }
    }

    onIsProfileEditPresentChanged: {
        if (isProfileEditPresent)
            profileEditSheet.open()
        else
            profileEditSheet.close()
    }
}
