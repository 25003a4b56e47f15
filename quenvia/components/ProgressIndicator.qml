pragma ComponentBehavior: Bound
import QtQuick

// The spinning indicator shown while a screen loads.
Item {
    id: root
    width: 96
    height: 96

    Repeater {
        model: 8
        Rectangle {
            required property int index
            x: root.width / 2 - width / 2 + Math.cos(index * Math.PI / 4) * 36
            y: root.height / 2 - height / 2 + Math.sin(index * Math.PI / 4) * 36
            width: 14
            height: 14
            radius: 7
            color: "white"
            opacity: 0.2 + 0.8 * index / 7
        }
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: root.visible
    }
}
