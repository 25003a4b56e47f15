pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The small landscape card (455 × 255). Selecting it plays the asset at its
// resume position (`vodPlayer`) when playItemImmediatly is set, and otherwise
// opens its page (`serial` for a series, `movie` for every other type).
CardButton {
    id: root

    required property string assetId
    required property string title
    property string subTitle
    property string posterUrl
    property string assetType: "movie"
    property real duration: NaN
    property real bookmarkPosition: NaN
    property bool playItemImmediatly: false
    property NavigationCoordinator coordinator: Environment.coordinator

    width: 455
    height: 255
    platter: true
    highlight: true
    clipContent: true

    onClicked: {
        if (!root.coordinator)
            return
        if (root.playItemImmediatly)
            root.coordinator.push(Routes.vodPlayer(root.assetId, root.bookmarkPosition))
        else
            root.coordinator.push(root.assetType === "serial" ? Routes.serial(root.assetId) : Routes.movie(root.assetId))
    }

    AssetHCoreView {
        anchors.fill: parent
        title: root.title
        subTitle: root.subTitle
        posterUrl: root.posterUrl
        duration: root.duration
        bookmarkPosition: root.bookmarkPosition
    }
}
