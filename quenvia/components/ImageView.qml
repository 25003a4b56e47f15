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
    // Covering the frame by default; a logo that must show whole fits inside it instead.
    property int fillMode: Image.PreserveAspectCrop
    // A failed picture arrives as an empty 1 × 1 one (see PictureProvider).
    readonly property bool failed: picture.status === Image.Error
        || (picture.status === Image.Ready && picture.implicitWidth <= 1 && picture.implicitHeight <= 1)
    readonly property bool loaded: picture.status === Image.Ready && !failed

    // Size and source change together, once the frame is known, so each
    // picture is asked for once, at its frame's size.
    function reload() {
        const w = Math.ceil(root.width)
        const h = Math.ceil(root.height)
        if (w <= 0 || h <= 0 || root.url === "") {
            picture.source = ""
            return
        }
        picture.sourceSize = Qt.size(w, h)
        picture.source = Pictures.source(root.url)
    }

    // One reload per turn of the event loop, however many of these change together.
    Timer {
        id: reloadLater
        interval: 0
        onTriggered: root.reload()
    }
    onWidthChanged: reloadLater.restart()
    onHeightChanged: reloadLater.restart()
    onUrlChanged: reloadLater.restart()
    Component.onCompleted: reload()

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
        fillMode: root.fillMode
    }
}
