pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A vertical scroll area that keeps the focused item inside it in view: an
// item above `pinnedHeight` scrolls the area back to its top. The focused item
// is revealed again when the content changes its height under it (rows that
// arrive or reload) and when the area comes back on show.
Flickable {
    id: root

    // Items whose top lies above this are shown with the area scrolled to its top.
    property real pinnedHeight: 0
    property real margin: 60
    // Space kept above a revealed item (what belongs to it above, such as its row's heading).
    property real marginAbove: margin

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
        else if (top - root.marginAbove < root.contentY)
            root.contentY = Math.max(top - root.marginAbove, 0)
    }

    // A covered page keeps its scroll: the focus wandering inside it while it is hidden
    // (the screen over it took the focus away) moves nothing.
    function revealFocus() {
        const item = root.Window.activeFocusItem
        if (item && root.visible && root.holds(item))
            root.reveal(item)
    }

    onContentHeightChanged: Later.call(root, root.revealFocus)
    onHeightChanged: Later.call(root, root.revealFocus)
    onVisibleChanged: Later.call(root, root.revealFocus)

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.revealFocus() }
    }
}
