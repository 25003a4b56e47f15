pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The portrait poster card (215 × 325) of a film or series; what selecting it
// opens is its row's route.
CardButton {
    id: root

    required property string assetId
    required property string title
    property string posterUrl
    property real kinopoiskRating: NaN

    width: 215
    height: 325
    platter: true
    highlight: true
    clipContent: true

    AssetVCoreView {
        anchors.fill: parent
        title: root.title
        posterUrl: root.posterUrl
        kinopoiskRating: root.kinopoiskRating
    }
}
