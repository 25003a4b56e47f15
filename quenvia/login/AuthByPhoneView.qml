pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The phone-number sign-in: the number with its dialling code, typed on the
// digit pad or a keyboard, and the button that has the code sent by a call.
// Initial focus: the first key of the pad.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator

    AuthByPhoneViewModel {
        id: viewModel
        coordinator: root.coordinator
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
            text: "Вход по номеру телефона"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 64)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Мы позвоним на этот номер. Код для входа — последние 4 цифры номера, с которого поступит звонок."
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.systemFont(30)
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 800
            height: 120
            radius: 16
            color: Theme.blackMidnight

            Text {
                objectName: "phoneNumber"
                anchors.centerIn: parent
                text: viewModel.phone
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat-SemiBold", 56)
            }
        }

        DigitPad {
            id: pad
            objectName: "phonePad"
            anchors.horizontalCenter: parent.horizontalCenter
            digits: viewModel.digits
            focus: true
            onDigitTyped: (digit) => viewModel.typeDigit(digit)
            onDeleteTyped: viewModel.deleteDigit()
            KeyNavigation.down: sendButton
        }

        CustomButtonView {
            id: sendButton
            objectName: "sendCodeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            fixedWidth: 520
            text: viewModel.busy ? "Звоним…" : "Получить код"
            KeyNavigation.up: pad
            onClicked: viewModel.sendCode()
        }

        LoginMessage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1000
            login: viewModel
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // Digits typed anywhere on the screen go into the number.
    Keys.onPressed: (event) => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            event.accepted = true
            viewModel.typeDigit(event.key - Qt.Key_0)
        } else if (event.key === Qt.Key_Backspace) {
            event.accepted = true
            viewModel.deleteDigit()
        }
    }

    Component.onCompleted: viewModel.appear()
}
