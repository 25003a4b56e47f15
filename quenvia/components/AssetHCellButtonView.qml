pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The small landscape card (455 × 255) with the resume position's bar; what
// selecting it opens (the player or the asset's page) is its row's route.
CardButton {
    id: root

    required property string assetId
    required property string title
    property string subTitle
    property string posterUrl
    property real duration: NaN
    property real bookmarkPosition: NaN

    width: 455
    height: 255
    platter: true
    highlight: true
    clipContent: true

    AssetHCoreView {
        anchors.fill: parent
        title: root.title
        subTitle: root.subTitle
        posterUrl: root.posterUrl
        duration: root.duration
        bookmarkPosition: root.bookmarkPosition
    }
}
