pragma ComponentBehavior: Bound
import QtQuick

// A vertical scroll area that keeps the focused item inside it in view: an
// item above `pinnedHeight` scrolls the area back to its top.
Flickable {
    id: root

    // Items whose top lies above this are shown with the area scrolled to its top.
    property real pinnedHeight: 0
    property real margin: 60

    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Behavior on contentY { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    function holds(item: Item): bool {
        for (let p = item; p; p = p.parent) {
            if (p === root.contentItem)
                return true
        }
        return false
    }

    function reveal(item: Item) {
        if (!item || !root.contentItem)
            return
        const top = root.contentItem.mapFromItem(item, 0, 0).y
        if (top < root.pinnedHeight) {
            root.contentY = 0
            return
        }
        const bottom = top + item.height + root.margin
        const limit = Math.max(root.contentHeight - root.height, 0)
        if (bottom > root.contentY + root.height)
            root.contentY = Math.min(bottom - root.height, limit)
        else if (top - root.margin < root.contentY)
            root.contentY = Math.max(top - root.margin, 0)
    }

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            if (item && root.holds(item))
                root.reveal(item)
        }
    }
}
