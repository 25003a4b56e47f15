pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One item set as a row: the title header (when the row has one) above a
// horizontal strip of cards, 80 from either edge and 40 apart. Left and Right
// move along the strip and scroll it; the rows list moves between rows with
// focusNearest(), so Up and Down land on the card nearest the one left.
FocusScope {
    id: root

    required property string title
    required property bool showsHeader
    required property int cardKind
    required property CardListModel cards

    readonly property ListView strip: strip

    // The height of the strip's cards, by the row's kind of card.
    function cardHeight(kind: int): real {
        switch (kind) {
        case CardKind.Banner: return 421
        case CardKind.ContinueWatching: return 255
        case CardKind.Collection: return 110
        case CardKind.Person: return 380
        default: return 325
        }
    }

    // The x, in window coordinates, of the centre of the card with the focus (or the current one).
    function focusedCentreX(): real {
        const item = strip.currentItem
        return item ? item.mapToItem(null, item.width / 2, 0).x : 0
    }

    // Gives the focus to the card whose centre lies nearest to `windowX`.
    function focusNearest(windowX: real) {
        let best = -1
        let bestDistance = Infinity
        const children = strip.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const card = children[i] as CatalogueCardDelegate
            if (!card || !card.visible || card.width <= 0)
                continue
            const distance = Math.abs(card.mapToItem(null, card.width / 2, 0).x - windowX)
            if (distance < bestDistance) {
                bestDistance = distance
                best = card.index
            }
        }
        if (best >= 0)
            strip.currentIndex = best
        strip.forceActiveFocus()
    }

    implicitHeight: header.height + strip.height + 24 + 28

    Item {
        id: header
        width: parent.width
        height: root.showsHeader ? headerView.implicitHeight + 8 : 0
        visible: root.showsHeader

        HeaderView {
            id: headerView
            x: 80
            y: 8
            title: root.title
        }
    }

    ListView {
        id: strip
        objectName: "strip"
        y: header.height + 24
        width: parent.width
        height: root.cardHeight(root.cardKind)
        orientation: ListView.Horizontal
        model: root.cards
        spacing: 40
        leftMargin: 80
        rightMargin: 80
        focus: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        // Keep the focused card clear of the edges, lift included.
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 80
        preferredHighlightEnd: width - 80
        highlightMoveDuration: 200
        highlightMoveVelocity: -1
        cacheBuffer: 900
        reuseItems: false

        delegate: CatalogueCardDelegate {
            id: card
            objectName: "card" + card.index
            y: (strip.height - height) / 2
            onActiveFocusChanged: {
                if (activeFocus)
                    strip.currentIndex = card.index
            }
        }
    }
}
