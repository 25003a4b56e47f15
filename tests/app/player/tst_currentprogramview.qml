import QtQuick
import QtTest
import Quenvia

// The programme bar without a logo: the channel's title stands in its place, whole.
Item {
    id: scene
    width: 1200
    height: 300

    Component {
        id: bar
        CurrentProgramView {
            programTitle: "Вечерние новости"
            timeRange: "20:00 - 21:30"
        }
    }

    TestCase {
        name: "CurrentProgramView"
        when: windowShown

        function test_channelTitleShowsWhole_data() {
            return [
                { tag: "short", title: "Первый демо" },
                { tag: "two words", title: "Наука и жизнь" },
                { tag: "one line", title: "Кино+" },
            ]
        }

        function test_channelTitleShowsWhole(data) {
            const view = createTemporaryObject(bar, scene, { channelTitle: data.title })
            const title = findChild(view, "programChannelTitle")
            verify(title.visible, "no logo: the title stands in")
            compare(title.textFormat, Text.PlainText)
            verify(!title.truncated, data.title + " cut to fit")
            // Inside the plate, clear of the programme block.
            const box = title.mapToItem(view, 0, 0, title.width, title.height)
            verify(box.y >= 0 && box.y + title.contentHeight <= view.height, "title inside the plate")
            verify(box.x + title.contentWidth <= findChild(view, "programTitle").mapToItem(view, 0, 0).x,
                   "title clear of the programme")
        }
    }
}
