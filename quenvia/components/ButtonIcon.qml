pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// An icon of CustomButtonView. A name ending in "Icon" is one of our asset
// pictures (assets/<name>.svg, and <name>_selected.svg while focused); any
// other name is one of our symbols, drawn in the foreground colour. Sizes by
// position: before the text, a picture is stretched to 40 × 40 and a symbol
// is 40 high; after the text, a picture keeps its own size and a symbol is
// stretched to 40 × 40.
Image {
    id: root

    property string name
    property bool leading: false
    property bool focused: false
    property color color: "white"
    readonly property bool isAsset: name.endsWith("Icon")
    readonly property bool ownSize: isAsset && !leading
    readonly property bool stretched: isAsset === leading

    visible: name !== ""
    fillMode: Image.Stretch
    sourceSize.width: ownSize || !stretched ? 0 : 40
    sourceSize.height: ownSize ? 0 : 40
    width: stretched ? 40 : implicitWidth
    height: ownSize ? implicitHeight : 40
    source: name === "" ? ""
        : isAsset ? "qrc:/Quenvia/assets/" + name + (focused ? "_selected" : "") + ".svg"
        : Pictures.symbol(name, color)
}
