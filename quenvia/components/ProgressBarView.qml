pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A flat bar: the track fills the bar, the fill covers the given fraction of
// the bar's current width from the leading edge. The fraction is clamped to
// [0, 1]; a value that is not a finite number draws no fill. The owner frames
// the bar (for example 6 high on the asset cards).
Item {
    id: root

    property real currentPosition: 0
    readonly property real fraction: isFinite(currentPosition) ? Math.max(0, Math.min(1, currentPosition)) : 0

    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        color: Theme.progressBarBackgroundColor
    }

    Rectangle {
        objectName: "fill"
        height: parent.height
        width: root.width * root.fraction
        visible: width > 0
        color: Theme.primaryColor
    }
}
