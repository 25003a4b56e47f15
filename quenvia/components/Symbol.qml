pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One of our own symbols (assets/symbols/<name>.svg) drawn in one colour.
// Qt Quick 6.4 cannot tint a picture, so the SVG is rendered afresh per
// colour. By default the symbol is `size` high and as wide as its proportions
// give; `square` stretches it to size × size.
Image {
    id: root

    property string name
    property color color: "white"
    property real size: 40
    property bool square: false

    visible: name !== ""
    fillMode: Image.Stretch
    sourceSize.height: size
    sourceSize.width: square ? size : 0
    width: square ? size : implicitWidth
    height: size
    source: Pictures.symbol(name, color)
}
