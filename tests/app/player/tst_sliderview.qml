import QtQuick
import QtTest
import Quenvia

Item {
    id: scene
    width: 1200
    height: 200

    Component {
        id: sliderComponent
        SliderView {
            width: 1000
            timeLabel: "00:10:00"
        }
    }

    TestCase {
        name: "SliderView"
        when: windowShown

        function make(props) {
            return createTemporaryObject(sliderComponent, scene, props)
        }

        function test_labelFollowsThePosition_data() {
            return [
                {tag: "current", props: {currentPosition: 0.5}, x: 500 - 65},
                {tag: "current at 0.9", props: {currentPosition: 0.9}, x: 900 - 65},
                {tag: "current past 0.9", props: {currentPosition: 0.95}, x: 950 - 130},
                {tag: "pending", props: {currentPosition: 0.2, hasNextPosition: true, nextPosition: 0.5}, x: 500 - 67},
                {tag: "pending at 0.9", props: {hasNextPosition: true, nextPosition: 0.9}, x: 900 - 67},
                {tag: "pending past 0.9", props: {hasNextPosition: true, nextPosition: 0.91}, x: 910 - 134},
                {tag: "at the start: held to the bar", props: {currentPosition: 0}, x: 0},
                {tag: "near the start", props: {currentPosition: 0.03}, x: 0},
            ]
        }
        function test_labelFollowsThePosition(data) {
            const slider = make(data.props)
            fuzzyCompare(findChild(slider, "sliderTimeLabel").x, data.x, 0.001)
        }

        function test_focusThickensTheTrack() {
            const slider = make({currentPosition: 0.25, hasNextPosition: true, nextPosition: 0.5})
            compare(findChild(slider, "sliderTrack").height, 8)
            compare(findChild(slider, "sliderPlayed").height, 8)
            compare(findChild(slider, "sliderPlayed").width, 250)
            slider.isFocused = true
            compare(findChild(slider, "sliderTrack").height, 12)
            compare(findChild(slider, "sliderPlayed").height, 12)
            compare(findChild(slider, "sliderPreviewBar").height, 12)
            compare(findChild(slider, "sliderCursor").height, 18)
            compare(findChild(slider, "sliderPreviewBar").width, 496)
        }

        function test_previewOnlyWithAPendingPosition() {
            const slider = make({currentPosition: 0.25})
            verify(!findChild(slider, "sliderPreview").visible)
            slider.hasNextPosition = true
            slider.nextPosition = 0.002
            verify(findChild(slider, "sliderPreview").visible)
            // Closer to the start than the cursor is wide: no bar, the cursor at the start.
            compare(findChild(slider, "sliderPreviewBar").width, 0)
            compare(findChild(slider, "sliderCursor").x, 0)
        }
    }
}
