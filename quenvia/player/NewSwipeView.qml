pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The on-demand player's invisible gesture surface over its video, focusable as the progress bar's
// focus target: a sideways flick reports its velocity through testSwiped().
FocusScope {
    id: root

    signal testSwiped(real velocity)
    signal swipedLeft()
    signal swipedRight()

    SwipeArea {
        anchors.fill: parent
        onPanned: velocity => root.testSwiped(velocity)
        onSwipedLeft: root.swipedLeft()
        onSwipedRight: root.swipedRight()
    }
}
