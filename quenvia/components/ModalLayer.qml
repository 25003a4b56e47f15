pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A layer over the whole scene for sheets and alerts. While open it holds the
// focus (the back key closes it); on closing, the focus goes back to the item
// that had it before.
FocusScope {
    id: root

    default property alias content: body.data
    property bool opened: false
    property color dim: "#cc000000"
    property Item restoreFocusTo: null

    signal dismissed()

    anchors.fill: parent
    visible: opened
    z: 100

    function open() {
        if (opened)
            return
        restoreFocusTo = Window.activeFocusItem
        opened = true
        forceActiveFocus()
    }

    function close() {
        if (!opened)
            return
        opened = false
        const target = restoreFocusTo
        restoreFocusTo = null
        if (target)
            target.forceActiveFocus()
        dismissed()
    }

    Rectangle {
        anchors.fill: parent
        color: root.dim
    }

    // Swallows taps and hovers so nothing under the layer reacts.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    // Arrows never leave the layer.
    SpatialScope {
        id: body
        anchors.fill: parent
        focus: true
        keepsArrows: true
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true
        root.close()
    }
}
