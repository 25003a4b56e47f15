pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The "Смотреть все" tile (215 × 325) after the items of a row; selecting it
// opens the whole item set (its row's route). A row without a collection
// address gets no tile: it is then hidden and takes no width.
CardButton {
    id: root

    required property string uri
    required property string title

    // By the address, not by `visible`: that also turns false while a screen covers the row, and a
    // tile that lost its width then came back past the row's edge.
    readonly property bool hasTarget: uri !== ""

    visible: hasTarget
    enabled: hasTarget
    width: hasTarget ? 215 : 0
    height: 325
    platter: true
    highlight: true

    Text {
        anchors.fill: parent
        anchors.margins: 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        // Words are never broken: a face wider than the tile shrinks to fit.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 28
        text: "Смотреть все"
        color: "white"
        font: Theme.font("Montserrat-Bold", 40)
    }
}
