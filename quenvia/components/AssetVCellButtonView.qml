pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The portrait poster card (215 × 325) of a film or series. Selecting it
// opens the asset's page: `serial` for a series, `movie` for every other type.
CardButton {
    id: root

    required property string assetId
    required property string title
    property string posterUrl
    property real kinopoiskRating: NaN
    // "movie", "serial", "season" or "episode".
    property string assetType: "movie"
    property NavigationCoordinator coordinator: Environment.coordinator

    width: 215
    height: 325
    platter: true
    highlight: true
    clipContent: true

    onClicked: {
        if (root.coordinator)
            root.coordinator.push(root.assetType === "serial" ? Routes.serial(root.assetId) : Routes.movie(root.assetId))
    }

    AssetVCoreView {
        anchors.fill: parent
        title: root.title
        posterUrl: root.posterUrl
        kinopoiskRating: root.kinopoiskRating
    }
}
