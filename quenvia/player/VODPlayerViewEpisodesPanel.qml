pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The series' seasons with their episode cards, over the whole screen. When the seasons are there,
// the season of the episode being played is scrolled to and its card takes the focus. Selecting a
// card opens that episode in a new player on top of this one.
FocusScope {
    id: root

    required property VODPlayerViewModel viewModel
    required property NavigationCoordinator coordinator
    readonly property bool hasContent: viewModel.hasSeasons && viewModel.hasAsset

    objectName: "episodesPanel"

    // Scrolls to the playing episode's season and focuses its card.
    function showCurrent() {
        if (!visible || !hasContent)
            return
        const row = viewModel.seasons.indexOf(viewModel.seasonId)
        if (row < 0)
            return
        seasonList.positionViewAtIndex(row, ListView.End)
        seasonList.currentIndex = row
        const season = seasonList.itemAtIndex(row) as VODPlayerViewEpisodesRow
        if (season)
            season.focusCurrent()
    }

    // Up (-1) or down (+1) to the next season's card nearest the one left; false at either end.
    function moveSeason(step: int): bool {
        const from = seasonList.currentItem as VODPlayerViewEpisodesRow
        const target = seasonList.currentIndex + step
        if (!from || target < 0 || target >= seasonList.count)
            return false
        const x = from.focusedCentreX()
        seasonList.currentIndex = target
        const row = seasonList.currentItem as VODPlayerViewEpisodesRow
        if (row)
            row.focusNearest(x)
        return true
    }

    onVisibleChanged: Later.call(root, root.showCurrent)
    onHasContentChanged: Later.call(root, root.showCurrent)

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 60
        spacing: 30

        Text {
            objectName: "episodesTitle"
            x: 80
            width: parent.width - 160
            text: root.viewModel.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font: Theme.font("Montserrat-Bold", 64)
        }

        ListView {
            id: seasonList
            objectName: "seasonList"
            x: 80
            width: parent.width - 160
            height: parent.height - y - 40
            visible: root.hasContent
            clip: true
            spacing: 20
            focus: true
            keyNavigationEnabled: true
            model: root.viewModel.seasons
            highlightMoveDuration: 250
            delegate: VODPlayerViewEpisodesRow {
                width: seasonList.width
                viewModel: root.viewModel
                coordinator: root.coordinator
            }
            Keys.onUpPressed: (event) => { event.accepted = root.moveSeason(-1) }
            Keys.onDownPressed: (event) => { event.accepted = root.moveSeason(1) }
        }
    }
}
