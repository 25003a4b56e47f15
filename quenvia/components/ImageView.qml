pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A remote picture through the app's picture loader, decoded at the size of
// the frame the caller gives it and covering that frame (aspect kept, cut on
// the longer side). While it loads and after it failed, the title (if any) is
// shown in its place; the loader logs the failure.
Item {
    id: root

    // Shown in place of the picture while there is none; empty: nothing.
    property string title
    // The picture's address (http or https).
    property string url
    readonly property bool loaded: picture.status === Image.Ready
    readonly property bool failed: picture.status === Image.Error

    Text {
        objectName: "placeholder"
        anchors.fill: parent
        anchors.margins: 12
        visible: !root.loaded && root.title !== ""
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: "white"
        font: Theme.systemFont(28)
    }

    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Only once laid out, so the picture is decoded once, at the frame's size.
        readonly property bool framed: root.width > 0 && root.height > 0
        sourceSize: Qt.size(Math.ceil(root.width), Math.ceil(root.height))
        source: framed ? Pictures.source(root.url) : ""
    }
}
