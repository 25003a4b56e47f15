import QtQuick
import QtTest
import Quenvia

// The picture view against the test peer: a picture shows at its frame's size,
// a failed one (404, refused address) keeps its title in place.
Item {
    id: scene
    width: 1920
    height: 1080

    Component {
        id: view
        ImageView {
            width: 215
            height: 325
        }
    }

    TestCase {
        name: "ImageView"
        when: windowShown

        function test_states_data() {
            return [
                { tag: "poster", url: testMediaBase + "media/images/assets/f07/poster_430x650.jpg", loads: true },
                { tag: "not found", url: testMediaBase + "media/images/assets/none/poster.jpg", loads: false },
                { tag: "not http", url: "file:///etc/hostname", loads: false },
            ]
        }

        function test_states(data) {
            const image = createTemporaryObject(view, scene, { title: "Название", url: data.url })
            const placeholder = findChild(image, "placeholder")
            verify(placeholder.visible, "the title shows while loading")
            compare(placeholder.textFormat, Text.PlainText)
            tryVerify(() => image.loaded || image.failed, 10000)
            compare(image.loaded, data.loads)
            compare(placeholder.visible, !data.loads)
            if (data.loads) {
                const picture = findChild(image, "picture")
                // Decoded at the frame's size (the 430 × 650 poster halves to 215 × 325).
                compare(picture.implicitWidth, 215)
                compare(picture.implicitHeight, 325)
            }
        }

        function test_noTitleShowsNothing() {
            const image = createTemporaryObject(view, scene, { url: testMediaBase + "media/images/none.jpg" })
            tryVerify(() => image.failed, 10000)
            verify(!findChild(image, "placeholder").visible)
        }
    }
}
