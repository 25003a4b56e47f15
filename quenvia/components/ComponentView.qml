pragma ComponentBehavior: Bound
import QtQuick

// Shows one instance of a component, made again when the component changes;
// the item fills the view. Qt 6.4's Loader refuses components of files with
// `pragma ComponentBehavior: Bound`, so screens switch their parts with this.
FocusScope {
    id: root

    property Component sourceComponent: null
    // The instance on show; null without a component.
    readonly property Item item: d.item

    QtObject {
        id: d
        property Item item: null
    }

    function rebuild() {
        const old = d.item
        if (old) {
            // Out of the focus scope at once, so the new item can take the focus.
            old.focus = false
            old.parent = null
            old.destroy()
        }
        d.item = root.sourceComponent ? root.sourceComponent.createObject(root) : null
        if (d.item) {
            d.item.width = Qt.binding(() => root.width)
            d.item.height = Qt.binding(() => root.height)
        }
    }

    onSourceComponentChanged: rebuild()
    Component.onCompleted: if (!d.item) rebuild()
    Component.onDestruction: if (d.item) d.item.destroy()
}
