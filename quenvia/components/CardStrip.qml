pragma ComponentBehavior: Bound
import QtQuick

// A horizontal row of cards that follows its current card: the card with the
// focus is scrolled clear of both edges (its lift included). The delegates
// make the card they hold current when it takes the focus.
ListView {
    id: root

    // Space kept free on either side of the current card, and at the row's ends.
    property real sideMargin: 80

    orientation: ListView.Horizontal
    leftMargin: sideMargin
    rightMargin: sideMargin
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    highlightFollowsCurrentItem: true
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: sideMargin
    preferredHighlightEnd: width - sideMargin
    highlightMoveDuration: 200
    highlightMoveVelocity: -1

    // The x, in window coordinates, of the centre of the current card.
    function focusedCentreX(): real {
        const item = root.currentItem
        return item ? item.mapToItem(null, item.width / 2, 0).x : 0
    }

    // Gives the focus to the card (of those made) whose centre lies nearest to `windowX`.
    function focusNearest(windowX: real) {
        let best = -1
        let bestDistance = Infinity
        for (let i = 0; i < root.count; ++i) {
            const card = root.itemAtIndex(i)
            if (!card || !card.visible || card.width <= 0)
                continue
            const distance = Math.abs(card.mapToItem(null, card.width / 2, 0).x - windowX)
            if (distance < bestDistance) {
                bestDistance = distance
                best = i
            }
        }
        if (best >= 0)
            root.currentIndex = best
        root.forceActiveFocus()
    }
}
