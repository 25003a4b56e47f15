pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One item set as a row: the title header (when the row has one) above a
// horizontal strip of cards, by default 80 from either edge and 40 apart
// (search's rows have values of their own). Left and Right
// move along the strip and scroll it; the rows list moves between rows with
// focusNearest(), so Up and Down land on the card nearest the one left. A
// selected card hands on its route (`cardActivated`) for the screen to open.
FocusScope {
    id: root

    required property string title
    required property bool showsHeader
    required property int cardKind
    required property CardListModel cards

    readonly property ListView strip: strip
    // The space at the row's sides (the header's inset too) and between its cards.
    property real sideMargin: 80
    property real cardSpacing: 40
    // The space above the header, and between the header and the cards (the lift fits in it).
    property real headerTopPadding: 8
    property real cardsTopPadding: 24
    property real cardsBottomPadding: 28

    signal cardActivated(route: quenviaRoute)

    // The height of the strip's cards, by the row's kind of card.
    function cardHeight(kind: int): real {
        switch (kind) {
        case CardKind.Banner: return 421
        case CardKind.ContinueWatching: return 255
        case CardKind.Collection: return 110
        // The portrait and two lines of name under it.
        case CardKind.Person: return 325 + 29 + 2 * 36
        default: return 325
        }
    }

    // The x, in window coordinates, of the centre of the card with the focus (or the current one).
    function focusedCentreX(): real {
        return strip.focusedCentreX()
    }

    // Gives the focus to the card whose centre lies nearest to `windowX`.
    function focusNearest(windowX: real) {
        strip.focusNearest(windowX)
    }

    implicitHeight: header.height + strip.height + root.cardsTopPadding + root.cardsBottomPadding

    Item {
        id: header
        width: parent.width
        height: root.showsHeader ? headerView.implicitHeight + root.headerTopPadding : 0
        visible: root.showsHeader

        HeaderView {
            id: headerView
            x: root.sideMargin
            y: root.headerTopPadding
            title: root.title
        }
    }

    CardStrip {
        id: strip
        objectName: "strip"
        y: header.height + root.cardsTopPadding
        width: parent.width
        height: root.cardHeight(root.cardKind)
        model: root.cards
        spacing: root.cardSpacing
        sideMargin: root.sideMargin
        focus: true
        cacheBuffer: 900
        reuseItems: false

        delegate: CatalogueCardDelegate {
            id: card
            objectName: "card" + card.index
            // A person's name under the card may take more or fewer lines: the cards keep to the top.
            y: root.cardKind === CardKind.Person ? 0 : (strip.height - height) / 2
            onActiveFocusChanged: {
                if (activeFocus)
                    strip.currentIndex = card.index
            }
            onActivated: (route) => root.cardActivated(route)
        }
    }
}
