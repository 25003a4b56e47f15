pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The sign-in screens' line for the user: the last message, and the retry of
// the profile step when the profiles could not be loaded after a sign-in.
Column {
    id: root

    required property LoginViewModelBase viewModel

    spacing: 16

    Text {
        objectName: "loginMessage"
        width: root.width
        visible: root.viewModel.message !== ""
        wrapMode: Text.Wrap
        text: root.viewModel.message
        textFormat: Text.PlainText
        color: "white"
        font: Theme.systemFont(30)
    }

    CustomButtonView {
        objectName: "retrySignInButton"
        visible: root.viewModel.canRetrySignIn
        text: "Попробовать еще раз"
        onClicked: root.viewModel.retrySignIn()
        onVisibleChanged: if (visible) forceActiveFocus()
    }
}
