pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The sign-in screens' line for the user: the last message (its line is
// reserved), and the retry of the profile step when the profiles could not be
// loaded after a sign-in.
Column {
    id: root

    required property LoginViewModelBase login
    property int horizontalAlignment: Text.AlignLeft

    spacing: 16

    // A line is kept free for the message, so nothing above moves when it appears.
    Item {
        width: root.width
        height: Math.max(message.implicitHeight, metrics.height)

        FontMetrics {
            id: metrics
            font: message.font
        }

        Text {
            id: message
            objectName: "loginMessage"
            width: parent.width
            visible: root.login.message !== ""
            wrapMode: Text.Wrap
            horizontalAlignment: root.horizontalAlignment
            text: root.login.message
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(30)
        }
    }

    CustomButtonView {
        objectName: "retrySignInButton"
        x: root.horizontalAlignment === Text.AlignHCenter ? (root.width - width) / 2 : 0
        visible: root.login.canRetrySignIn
        text: "Попробовать еще раз"
        onClicked: root.login.retrySignIn()
        onVisibleChanged: if (visible) forceActiveFocus()
    }
}
