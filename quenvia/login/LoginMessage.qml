pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The sign-in screens' line for the user: the last message, and the retry of
// the profile step when the profiles could not be loaded after a sign-in.
Column {
    id: root

    required property LoginViewModelBase login
    property int horizontalAlignment: Text.AlignLeft

    spacing: 16

    Text {
        objectName: "loginMessage"
        width: root.width
        visible: root.login.message !== ""
        wrapMode: Text.Wrap
        horizontalAlignment: root.horizontalAlignment
        text: root.login.message
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(30)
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
