pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The video surface of both players: the engine's picture on black, kept to its aspect. With
// handlesSwipes a sideways flick across it reports its velocity through swiped() (the live player
// switches channels with it); the on-demand player lays its own swipe surface over it instead.
Item {
    id: root

    property PlaybackEngine engine
    property bool handlesSwipes: false
    readonly property int framesRendered: video.framesRendered

    signal swiped(real velocity)
    signal swipedLeft()
    signal swipedRight()

    // Whether the surface paints the whole view itself; then nothing under the view need be drawn.
    readonly property bool opaque: video.opaque

    // The black for scene graphs under which the surface draws nothing.
    Rectangle {
        anchors.fill: parent
        visible: !video.opaque
        color: Theme.black
    }

    VideoSurface {
        id: video
        anchors.fill: parent
        engine: root.engine
    }

    SwipeArea {
        anchors.fill: parent
        enabled: root.handlesSwipes
        onPanned: velocity => root.swiped(velocity)
        onSwipedLeft: root.swipedLeft()
        onSwipedRight: root.swipedRight()
    }
}
