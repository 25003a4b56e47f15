pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The code sent to the phone: four boxes filled from the digit pad (the
// sign-in starts with the fourth digit), the wait before a new code, then a new
// code by call, SMS or WhatsApp. Initial focus: the first key of the pad.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    required property string phone
    required property date lastCallDate

    AuthPhoneCodeViewModel {
        id: viewModel
        coordinator: root.coordinator
        userInfo: root.userInfo
        phone: root.phone
        lastCallDate: root.lastCallDate
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Column {
        anchors.centerIn: parent
        width: 1400
        spacing: 36

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Введите код"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 64)
        }

        Text {
            id: deliveryLine
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            // Two lines kept, so a shorter text after a resend moves nothing.
            height: Math.max(implicitHeight, twoLines.implicitHeight)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            objectName: "deliveryText"
            text: viewModel.deliveryText
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.systemFont(30)

            Text {
                id: twoLines
                visible: false
                text: "\n"
                textFormat: Text.PlainText
                font: deliveryLine.font
            }
        }

        Row {
            objectName: "codeBoxes"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24

            Repeater {
                model: viewModel.codeLength
                delegate: Rectangle {
                    required property int index
                    width: 110
                    height: 130
                    radius: 16
                    color: Theme.blackMidnight
                    border.width: index === viewModel.code.length ? 3 : 0
                    border.color: Theme.primaryColor

                    Text {
                        anchors.centerIn: parent
                        text: parent.index < viewModel.code.length ? viewModel.code.charAt(parent.index) : ""
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.font("Montserrat-Bold", 64)
                    }
                }
            }
        }

        DigitPad {
            id: pad
            objectName: "codePad"
            anchors.horizontalCenter: parent.horizontalCenter
            digits: viewModel.digits
            focus: true
            onDigitTyped: (digit) => viewModel.typeDigit(digit)
            onDeleteTyped: viewModel.deleteDigit()
            KeyNavigation.down: resendRow.visible ? callButton : null
        }

        // The wait and the resend buttons take turns in one place of the larger one's height.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: Math.max(resendCountdown.implicitHeight, resendRow.implicitHeight)

            Text {
                id: resendCountdown
                objectName: "resendCountdown"
                anchors.centerIn: parent
                visible: viewModel.secondsLeft > 0
                text: "Получить новый код можно через " + Math.floor(viewModel.secondsLeft / 60) + ":"
                      + String(viewModel.secondsLeft % 60).padStart(2, "0")
                textFormat: Text.PlainText
                color: Theme.textMuted
                font: Theme.systemFont(30)
            }

            Row {
                id: resendRow
                objectName: "resendButtons"
                anchors.centerIn: parent
                visible: viewModel.secondsLeft === 0
                spacing: 24

                CustomButtonView {
                    id: callButton
                    objectName: "resendCallButton"
                    text: "Позвонить еще раз"
                    KeyNavigation.up: pad
                    KeyNavigation.right: smsButton
                    onClicked: viewModel.resend(AuthPhoneCodeViewModel.Call)
                }
                CustomButtonView {
                    id: smsButton
                    objectName: "resendSmsButton"
                    text: "Отправить SMS"
                    KeyNavigation.up: pad
                    KeyNavigation.right: whatsappButton
                    onClicked: viewModel.resend(AuthPhoneCodeViewModel.Sms)
                }
                CustomButtonView {
                    id: whatsappButton
                    objectName: "resendWhatsAppButton"
                    text: "Отправить в WhatsApp"
                    KeyNavigation.up: pad
                    onClicked: viewModel.resend(AuthPhoneCodeViewModel.WhatsApp)
                }
            }
        }

        LoginMessage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1000
            login: viewModel
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // A resend button that goes away while the wait runs hands the focus back to the pad.
    Connections {
        target: viewModel
        function onSecondsLeftChanged() {
            if (viewModel.secondsLeft > 0 && !pad.activeFocus && root.activeFocus)
                pad.forceActiveFocus()
        }
    }

    Keys.onPressed: (event) => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            event.accepted = true
            viewModel.typeDigit(event.key - Qt.Key_0)
        } else if (event.key === Qt.Key_Backspace) {
            event.accepted = true
            viewModel.deleteDigit()
        }
    }

    onVisibleChanged: visible ? viewModel.appear() : viewModel.disappear()
    Component.onCompleted: if (visible) viewModel.appear()
    Component.onDestruction: viewModel.disappear()
}
