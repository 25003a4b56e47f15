import QtQuick
import QtTest
import Quenvia

// Behaviour of the single components that a key walk does not show.
Item {
    id: scene
    width: 1920
    height: 1080

    Component { id: bar; ProgressBarView { width: 400; height: 6 } }
    Component { id: button; CustomButtonView {} }
    Component { id: vertical; AssetVCellButtonView { assetId: "00000000-0000-4000-8000-000000000010"; title: "Фильм" } }
    Component { id: horizontal; AssetHCellButtonView { assetId: "00000000-0000-4000-8000-000000000011"; title: "Серия" } }
    Component { id: continueCard; AssetContinueCellView { assetId: "00000000-0000-4000-8000-000000000012"; title: "Серия" } }
    Component { id: channel; ChannelHCellView { channelId: "00000000-0000-4000-8000-000000000013"; title: "Канал" } }
    Component { id: key; DigitButtonView {} }
    Component { id: signalSpy; SignalSpy {} }
    Component { id: errorView; ErrorView { anchors.fill: parent; tryAgainText: "Попробовать еще раз" } }
    Component {
        id: tileStrip
        // A row ending in its "Смотреть все" tile, under a page that a pushed screen hides.
        Item {
            readonly property CardStrip strip: strip
            width: 1920
            height: 400
            CardStrip {
                id: strip
                width: parent.width
                height: 351
                spacing: 40
                focus: true
                model: 8
                delegate: MainSectionItemsetVCellView {
                    required property int index
                    uri: "comedy"
                    title: "Комедии"
                }
            }
        }
    }
    Component { id: person; PersonVCellButtonView { personId: "00000000-0000-4000-8000-000000000014"; fullName: "Анна Сергеевна Белова" } }

    TestCase {
        name: "Components"
        when: windowShown

        function fillWidth(item) {
            return findChild(item, "fill").width
        }

        function test_progress_data() {
            return [
                { tag: "0", position: 0, fill: 0 },
                { tag: "half", position: 0.5, fill: 200 },
                { tag: "1", position: 1, fill: 400 },
                { tag: "past the end", position: 1.7, fill: 400 },
                { tag: "negative", position: -0.3, fill: 0 },
                { tag: "NaN", position: NaN, fill: 0 },
                { tag: "infinite", position: Infinity, fill: 0 },
            ]
        }

        function test_progress(data) {
            const item = createTemporaryObject(bar, scene, { currentPosition: data.position })
            compare(fillWidth(item), data.fill)
        }

        function test_progressFollowsWidth() {
            const item = createTemporaryObject(bar, scene, { currentPosition: 0.5 })
            item.width = 900
            compare(fillWidth(item), 450)
        }

        // The cards' bar: only with a duration above 0 and a resume position.
        function test_cardProgress_data() {
            return [
                { tag: "half", duration: 3600, position: 1800, shown: true, fill: 0.5 },
                { tag: "position 0", duration: 3600, position: 0, shown: true, fill: 0 },
                { tag: "past the end", duration: 100, position: 170, shown: true, fill: 1 },
                { tag: "zero duration", duration: 0, position: 10, shown: false },
                { tag: "no position", duration: 3600, position: NaN, shown: false },
                { tag: "no duration", duration: NaN, position: 10, shown: false },
            ]
        }

        function test_cardProgress(data) {
            for (const component of [horizontal, continueCard]) {
                const card = createTemporaryObject(component, scene,
                                                   { duration: data.duration, bookmarkPosition: data.position })
                const progress = findChild(card, "progress")
                compare(progress.visible, data.shown)
                if (data.shown)
                    compare(progress.fraction, data.fill)
            }
        }

        // A card opens nothing itself (its row's route is opened by the screen): each press is one
        // `clicked`, two presses are two.
        function test_pressesAreClicks_data() {
            return [
                { tag: "portrait", component: vertical },
                { tag: "landscape", component: horizontal },
                { tag: "continue", component: continueCard },
                { tag: "channel", component: channel },
                { tag: "person", component: person },
            ]
        }

        function test_pressesAreClicks(data) {
            const card = createTemporaryObject(data.component, scene)
            const clicks = createTemporaryObject(signalSpy, scene, { target: card, signalName: "clicked" })
            const focusable = card.card !== undefined ? card.card : card
            focusable.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(clicks.count, 1)
            keyClick(Qt.Key_Return)
            compare(clicks.count, 2)
        }

        function test_ratingBadge_data() {
            return [
                { tag: "whole", rating: 7, text: "7.0", shown: true },
                { tag: "rounded", rating: 8.56, text: "8.6", shown: true },
                { tag: "zero is still shown", rating: 0, text: "0.0", shown: true },
                { tag: "none", rating: NaN, shown: false },
            ]
        }

        function test_ratingBadge(data) {
            const card = createTemporaryObject(vertical, scene,
                                               { posterUrl: testMediaBase + "media/images/assets/f08/poster_215x325.jpg",
                                                 kinopoiskRating: data.rating })
            const badge = findChild(card, "rating")
            compare(badge.visible, data.shown)
            if (data.shown)
                compare(findChild(badge, "ratingText").text, data.text)
            // Without a poster: only the title, never a badge.
            card.posterUrl = ""
            verify(!badge.visible)
            verify(findChild(card, "titleOnly").visible)
        }

        function test_minutesBadge_data() {
            return [
                { tag: "one", minutes: 1, shown: true },
                { tag: "42", minutes: 42, shown: true },
                { tag: "zero", minutes: 0, shown: false },
                { tag: "negative", minutes: -3, shown: false },
            ]
        }

        function test_minutesBadge(data) {
            const card = createTemporaryObject(channel, scene, {
                hasProgram: true, programTitle: "Новости", minutesRemaining: data.minutes,
                programLogoUrl: testMediaBase + "media/images/programmes/1/still_407x230.jpg" })
            const badge = findChild(card, "minutesBadge")
            compare(badge.visible, data.shown)
            if (data.shown)
                compare(badge.children[0].text, data.minutes + " мин")
            verify(findChild(card, "programTitle").visible)
        }

        function test_channelWithoutProgramme() {
            const card = createTemporaryObject(channel, scene, {})
            verify(!findChild(card, "programTitle").visible)
            verify(!findChild(card, "minutesBadge").visible)
            compare(findChild(card, "channelTitle").text, "Канал")
        }

        function test_apiTextIsPlain() {
            const card = createTemporaryObject(horizontal, scene, { title: "<b>x</b>", subTitle: "<i>y</i>" })
            const title = findChild(card, "title")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "<b>x</b>")
            compare(findChild(card, "subTitle").textFormat, Text.PlainText)
        }

        function test_buttonSizing() {
            const hugging = createTemporaryObject(button, scene, { text: "Смотреть" })
            const label = findChild(hugging, "label")
            compare(hugging.width, label.implicitWidth + 28)
            compare(hugging.height, label.implicitHeight + 36)
            const fixed = createTemporaryObject(button, scene, { text: "Смотреть", fixedWidth: 420 })
            compare(fixed.width, 420)
            // Only a trailing icon: 14 on either side, 18 above and below a 40 × 40 symbol.
            const iconOnly = createTemporaryObject(button, scene, { icon: "star.fill" })
            compare(iconOnly.width, 40 + 28)
            compare(iconOnly.height, 40 + 36)
        }

        function test_buttonIcons_data() {
            return [
                { tag: "asset pair", name: "signInIcon", unfocused: "qrc:/Quenvia/assets/signInIcon.svg",
                  focused: "qrc:/Quenvia/assets/signInIcon_selected.svg" },
                { tag: "symbol", name: "star", unfocused: "image://symbol/ffffff/star",
                  focused: "image://symbol/000000/star" },
                { tag: "lower-case icon is a symbol", name: "playicon", unfocused: "image://symbol/ffffff/playicon",
                  focused: "image://symbol/000000/playicon" },
            ]
        }

        function test_buttonIcons(data) {
            const item = createTemporaryObject(button, scene, { text: "Войти", prependIcon: data.name })
            const icon = findChild(item, "prependIcon")
            compare(String(icon.source), data.unfocused)
            item.forceActiveFocus()
            compare(String(icon.source), data.focused)
            compare(findChild(item, "plate").color, Theme.primaryColor)
            compare(findChild(item, "label").color, Theme.black)
        }

        // A running action ignores presses; a finished one takes the next.
        function test_busyButtonIgnoresPresses() {
            const item = createTemporaryObject(button, scene, { text: "Войти" })
            let presses = 0
            item.clicked.connect(() => ++presses)
            item.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(presses, 1)
            item.busy = true
            keyClick(Qt.Key_Return)
            mouseClick(item)
            compare(presses, 1)
            item.busy = false
            keyClick(Qt.Key_Return)
            compare(presses, 2)
        }

        function test_promiseActionRunsOnce() {
            let runs = 0
            let finish
            const item = createTemporaryObject(button, scene, {
                text: "Сохранить",
                buttonAction: () => { ++runs; return new Promise(resolve => finish = resolve) } })
            item.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(runs, 1)
            verify(item.running)
            finish()
            tryVerify(() => !item.running)
            keyClick(Qt.Key_Return)
            compare(runs, 2)
        }

        // Digit keys are never held up by a running action.
        function test_digitKeyEveryPress() {
            let typed = []
            const item = createTemporaryObject(key, scene, { digit: 0, buttonAction: () => typed.push(0) })
            item.forceActiveFocus()
            // The keypad style: the label with 8 px of room at its sides and 4 px above and below, corners of 5.
            const digit = findChild(item, "digit")
            const face = findChild(item, "keyFace")
            compare(digit.parent, face)
            compare(face.width, digit.implicitWidth + 16)
            compare(face.height, digit.implicitHeight + 8)
            compare(face.radius, 5)
            compare(digit.font.pixelSize, 32)
            keyPress(Qt.Key_Return)
            compare(findChild(item, "digit").parent.scale, 0.9)
            compare(findChild(item, "ground").width, item.width)
            keyRelease(Qt.Key_Return)
            compare(findChild(item, "digit").parent.scale, 1.0)
            keyClick(Qt.Key_Return)
            compare(typed, [0, 0])
        }

        // The focused card lifts over its own name: the name stays clear of the card's edge and above its shadow.
        function test_personNameClearOfLiftedCard() {
            const item = createTemporaryObject(person, scene)
            const card = findChild(item, "card")
            const name = findChild(item, "name")
            card.forceActiveFocus()
            tryCompare(card, "scale", card.liftScale)
            const cardBottom = card.mapToItem(item, 0, card.height).y
            const textTop = name.mapToItem(item, 0, name.topPadding).y
            verify(cardBottom < textTop, `card ends at ${cardBottom}, its name starts at ${textTop}`)
            verify(name.z > card.z)
        }

        // The person card's face: the portrait with the name as its placeholder, or the name alone
        // in the box without a photo; the name under the card either way.
        function test_personFace_data() {
            return [
                {tag: "photo", photoUrl: "https://127.0.0.1:9/none.jpg", nameInBox: false},
                {tag: "no photo", photoUrl: "", nameInBox: true},
            ]
        }
        function test_personFace(data) {
            const item = createTemporaryObject(person, scene, {photoUrl: data.photoUrl})
            const face = findChild(item, "faceName")
            compare(face.visible, data.nameInBox)
            compare(face.text, "Анна Сергеевна Белова")
            verify(findChild(item, "name").visible)
            compare(findChild(item, "name").text, "Анна Сергеевна Белова")
        }

        // On a focused landscape card the resume bar lies inside the rounded focus frame, clear of its edge.
        function test_progressInsideTheFocusFrame_data() {
            return [{tag: "episode", component: horizontal}, {tag: "continue", component: continueCard}]
        }
        function test_progressInsideTheFocusFrame(data) {
            const card = createTemporaryObject(data.component, scene, {duration: 100, bookmarkPosition: 50})
            card.forceActiveFocus()
            const bar = findChild(card, "progress")
            verify(bar.visible)
            const r = bar.mapToItem(card, 0, 0, bar.width, bar.height)
            const edge = 4
            verify(r.x >= card.radius && r.x + r.width <= card.width - card.radius, `bar from ${r.x} to ${r.x + r.width}`)
            verify(r.y + r.height <= card.height - edge, `bar ends at ${r.y + r.height} of ${card.height}`)
        }

        // The row's last tile, focused, stays where it was while a screen covers the row and after.
        function test_seeAllTileKeepsItsPlaceUnderACoveringScreen() {
            const page = createTemporaryObject(tileStrip, scene)
            page.strip.forceActiveFocus()
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Right)
            const tile = page.strip.itemAtIndex(7)
            verify(tile.activeFocus)
            const inside = () => {
                const r = tile.mapToItem(null, 0, 0, tile.width, tile.height)
                return r.x >= 0 && r.x + r.width <= scene.width
            }
            tryVerify(inside, 2000, "the tile is on screen")
            page.visible = false
            wait(300)
            compare(tile.width, 215)
            page.visible = true
            wait(300)
            verify(inside(), `the tile at ${tile.mapToItem(null, 0, 0).x}`)
        }

        // The focus frame's rounded corners cover the card's square ones: no picture corner shows past
        // it (by more than the pixel its edge's smoothing takes).
        function test_focusFrameCoversTheCorners_data() {
            return [{tag: "poster", component: vertical}, {tag: "landscape", component: horizontal},
                    {tag: "continue", component: continueCard}]
        }
        function test_focusFrameCoversTheCorners(data) {
            const card = createTemporaryObject(data.component, scene)
            card.forceActiveFocus()
            const frame = findChild(card, "focusFrame")
            verify(frame.visible)
            const r = frame.mapToItem(card, 0, 0, frame.width, frame.height)
            const corners = [[0, 0], [card.width, 0], [0, card.height], [card.width, card.height]]
            for (const [x, y] of corners) {
                // The centre of the frame's arc at that corner; the corner must lie within its radius.
                const cx = x === 0 ? r.x + frame.radius : r.x + r.width - frame.radius
                const cy = y === 0 ? r.y + frame.radius : r.y + r.height - frame.radius
                const distance = Math.hypot(x - cx, y - cy)
                verify(distance <= frame.radius + 1, `corner ${x},${y} lies ${distance - frame.radius} past the frame`)
            }
        }

        // A failed load says so above its one button, which asks for a new try per press.
        function test_errorViewSaysWhatHappened() {
            const view = createTemporaryObject(errorView, scene)
            const message = findChild(view, "errorMessage")
            verify(message.visible)
            compare(message.text, "Произошла ошибка при загрузке данных")
            const retry = findChild(view, "retryButton")
            compare(retry.text, "Попробовать еще раз")
            verify(message.mapToItem(view, 0, message.height).y <= retry.mapToItem(view, 0, 0).y, "message above the button")
            const tries = signalSpy.createObject(view, { target: view, signalName: "tryAgain" })
            view.forceActiveFocus()
            verify(retry.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(tries.count, 2)
        }
    }
}
