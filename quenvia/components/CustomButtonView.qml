pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The standard button: an optional icon before, an optional text and an
// optional icon after, on a plate that turns the primary colour while
// focused. Its width follows the content unless fixedWidth is given.
//
// A press emits clicked() and runs buttonAction (a function) when set. While
// `busy` is true (bind it to the view model's "action running" flag), or
// while the promise buttonAction returned has not settled, presses are
// ignored, so an action never runs twice at once.
CardButton {
    id: root

    property string text
    property string icon
    property string prependIcon
    property real fixedWidth: -1
    property real textSize: 32
    property bool busy: false
    property var buttonAction
    readonly property bool running: busy || pending
    property bool pending: false
    readonly property color foreground: activeFocus ? Theme.black : "white"

    acceptsPress: !running
    implicitWidth: fixedWidth > 0 ? fixedWidth : content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 36
    width: implicitWidth
    height: implicitHeight

    onClicked: {
        if (typeof root.buttonAction !== "function")
            return
        const result = root.buttonAction()
        if (result instanceof Promise) {
            root.pending = true
            result.then(() => root.pending = false, () => root.pending = false)
        }
    }

    Rectangle {
        objectName: "plate"
        anchors.fill: parent
        radius: root.radius
        color: root.activeFocus ? Theme.primaryColor : Theme.unselectedButton
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 12

        ButtonIcon {
            objectName: "prependIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: root.prependIcon
            leading: true
            focused: root.activeFocus
            color: root.foreground
        }

        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text !== ""
            text: root.text
            textFormat: Text.PlainText
            color: root.foreground
            font: Theme.systemFont(root.textSize)
        }

        ButtonIcon {
            objectName: "icon"
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            focused: root.activeFocus
            color: root.foreground
        }
    }
}
