pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One season of the episodes panel: its heading and a row of its episode cards. The card of the
// episode being played is the panel's focus target.
FocusScope {
    id: root

    required property string seasonId
    required property string title
    required property EpisodeCardsModel episodes
    required property VODPlayerViewModel viewModel
    required property NavigationCoordinator coordinator
    readonly property int currentRow: episodes ? episodes.indexOf(viewModel.assetId) : -1

    height: heading.height + cards.height + 10

    function focusCurrent() {
        if (currentRow < 0)
            return
        cards.positionViewAtIndex(currentRow, ListView.Center)
        cards.currentIndex = currentRow
        cards.forceActiveFocus()
    }

    HeaderView {
        id: heading
        x: 20
        title: root.title
    }

    // The x, in window coordinates, of the centre of the current card.
    function focusedCentreX(): real {
        return cards.focusedCentreX()
    }

    // Gives the focus to the card whose centre lies nearest to `windowX`.
    function focusNearest(windowX: real) {
        cards.focusNearest(windowX)
    }

    CardStrip {
        id: cards
        anchors.top: heading.bottom
        width: parent.width
        height: 255 + 48
        spacing: 30
        clip: true
        focus: true
        highlightMoveDuration: 250
        preferredHighlightBegin: width / 2 - 455 / 2
        preferredHighlightEnd: width / 2 + 455 / 2
        model: root.episodes
        sideMargin: 20
        delegate: FocusScope {
            id: cell
            required property string episodeId
            required property string title
            required property url posterUrl
            required property int bookmarkPosition
            required property int duration
            required property int index
            required property quenviaRoute route
            property int controlCase: index === root.currentRow ? VODPlayerView.EpisodesGrid : VODPlayerView.None
            width: card.width
            height: cards.height

            AssetHCellButtonView {
                id: card
                objectName: "episodeCard" + cell.index
                y: 20
                focus: true
                assetId: cell.episodeId
                title: cell.title
                posterUrl: String(cell.posterUrl)
                duration: cell.duration >= 0 ? cell.duration : NaN
                bookmarkPosition: cell.bookmarkPosition >= 0 ? cell.bookmarkPosition : NaN
                onClicked: root.coordinator.push(cell.route)
            }
        }
    }
}
