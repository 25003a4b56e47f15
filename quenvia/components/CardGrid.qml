pragma ComponentBehavior: Bound
import QtQuick

// A grid of cards that follows its current card: the row with the focus is
// scrolled clear of the top and bottom edges. Down onto a shorter last row
// lands on that row's last card when none lies straight below, as the grids
// of TV apps do; Down from the last row goes to `below` when it is on show.
GridView {
    id: root

    // The columns as the grid lays them out; grids that choose their own set it.
    property int columns: Math.max(1, Math.floor(width / cellWidth))
    // Where Down from the last row goes (a retry button), while it is on show.
    property Item below: null

    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    highlightFollowsCurrentItem: true
    highlightRangeMode: GridView.ApplyRange
    preferredHighlightBegin: 80
    preferredHighlightEnd: height - 80
    highlightMoveDuration: 200

    Keys.onDownPressed: (event) => {
        const lastRow = Math.floor((root.count - 1) / root.columns)
        const row = Math.floor(root.currentIndex / root.columns)
        if (row === lastRow) {
            const target = root.below !== null && root.below.visible ? root.below : null
            if (target)
                target.forceActiveFocus()
            event.accepted = target !== null
        } else if (root.currentIndex + root.columns >= root.count) {
            root.currentIndex = root.count - 1
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
}
