pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The PIN code entry: the title and what the code is for, four boxes that
// fill with dots (the digits are never shown), the digit pad, the message for
// the user, and below the pad the call that reminds the code or the removal
// of the code. Initial focus: the first key of the pad; a button that goes
// away with the focus hands it back to the pad.
FocusScope {
    id: root

    required property ProfilePinCodeViewModel viewModel

    Column {
        anchors.centerIn: parent
        width: 1400
        spacing: 36

        Text {
            objectName: "pinTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.viewModel.title
            textFormat: Text.PlainText
            color: "white"
            font: Theme.font("Montserrat-Bold", 64)
        }

        Text {
            objectName: "pinDescription"
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.viewModel.description
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.systemFont(30)
        }

        Row {
            objectName: "pinBoxes"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24

            Repeater {
                model: root.viewModel.codeLength
                delegate: Rectangle {
                    required property int index
                    width: 110
                    height: 130
                    radius: 16
                    color: Theme.blackMidnight
                    border.width: index === root.viewModel.enteredCount ? 3 : 0
                    border.color: Theme.primaryColor

                    Rectangle {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        radius: 14
                        color: "white"
                        visible: parent.index < root.viewModel.enteredCount
                    }
                }
            }
        }

        DigitPad {
            id: pad
            objectName: "pinPad"
            anchors.horizontalCenter: parent.horizontalCenter
            digits: root.viewModel.digits
            focus: true
            onDigitTyped: (digit) => root.viewModel.typeDigit(digit)
            onDeleteTyped: root.viewModel.deleteDigit()
            KeyNavigation.down: actions.firstVisible()
        }

        // A line is kept free for the message, so nothing above moves when it appears.
        Item {
            width: parent.width
            height: Math.max(pinMessage.implicitHeight, messageMetrics.height)

            FontMetrics {
                id: messageMetrics
                font: pinMessage.font
            }

            Text {
                id: pinMessage
                objectName: "pinMessage"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.viewModel.message
                textFormat: Text.PlainText
                color: "white"
                font: Theme.systemFont(30)
            }
        }

        Text {
            objectName: "pinCountdown"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.viewModel.viewState === PinCodeView.Reminder && root.viewModel.secondsLeft > 0
            text: "Позвонить еще раз можно через " + Math.floor(root.viewModel.secondsLeft / 60) + ":"
                  + String(root.viewModel.secondsLeft % 60).padStart(2, "0")
            textFormat: Text.PlainText
            color: Theme.textMuted
            font: Theme.systemFont(30)
        }

        Row {
            id: actions
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24

            function firstVisible(): Item {
                if (remindButton.visible)
                    return remindButton
                return removeButton.visible ? removeButton : null
            }

            CustomButtonView {
                id: remindButton
                objectName: "remindButton"
                visible: root.viewModel.canRemind
                text: root.viewModel.viewState === PinCodeView.Reminder ? "Позвонить еще раз" : "Забыли PIN-код?"
                busy: root.viewModel.busy
                KeyNavigation.up: pad
                onClicked: root.viewModel.remind()
                // Going away with the focus, it hands the focus back to the pad.
                onVisibleChanged: if (!visible && activeFocus) pad.forceActiveFocus()
            }

            CustomButtonView {
                id: removeButton
                objectName: "removePinButton"
                visible: root.viewModel.canRemove
                text: "Удалить PIN-код"
                busy: root.viewModel.busy
                KeyNavigation.up: pad
                onClicked: root.viewModel.removePinCode()
                onVisibleChanged: if (!visible && activeFocus) pad.forceActiveFocus()
            }
        }
    }

}
