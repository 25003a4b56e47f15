pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A focus scope whose arrow keys, when nothing inside used them, move the
// focus geometrically to the nearest focusable item inside the scope. Lists and
// grids keep their own keys; this is the fallback between rows, buttons and bars.
FocusScope {
    id: root

    // Arrows never leave the scope, even when nothing lies that way (sheets, alerts).
    property bool keepsArrows: false

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down || event.key === Qt.Key_Left
                || event.key === Qt.Key_Right)
            event.accepted = SpatialNavigator.move(root, event.key) || root.keepsArrows
    }
}
