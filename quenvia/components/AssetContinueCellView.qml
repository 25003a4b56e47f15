pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The continue-watching card (455 × 255): like the small landscape card, but
// selecting it always starts the player at the saved position (`vodPlayer`),
// whatever the asset's type.
CardButton {
    id: root

    required property string assetId
    required property string title
    property string subTitle
    property string posterUrl
    property real duration: NaN
    property real bookmarkPosition: NaN
    property NavigationCoordinator coordinator: Environment.coordinator

    width: 455
    height: 255
    platter: true
    highlight: true
    clipContent: true

    onClicked: {
        if (root.coordinator)
            root.coordinator.push(Routes.vodPlayer(root.assetId, root.bookmarkPosition))
    }

    AssetHCoreView {
        anchors.fill: parent
        title: root.title
        subTitle: root.subTitle
        posterUrl: root.posterUrl
        posterTitle: root.title
        duration: root.duration
        bookmarkPosition: root.bookmarkPosition
    }
}
