pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The continue-watching card (455 × 255): like the small landscape card, with
// the saved position's bar; its row's route starts the player there.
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
        posterTitle: root.title
        duration: root.duration
        bookmarkPosition: root.bookmarkPosition
    }
}
