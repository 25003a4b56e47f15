import QtQuick
import QtTest

// Walks a screen with the arrow keys and checks, after every key, that the item with the active
// focus is wholly on screen: inside the window and inside every clipping item above it, with
// nothing above it hidden. Return on a card must open what that very card shows.
QtObject {
    id: walk

    required property TestCase testCase
    required property Item scene
    // How long a move may take to settle (scrolling, the card's lift).
    property int settle: 1500

    function focused(): Item {
        return walk.scene.Window.activeFocusItem
    }

    function describe(item): string {
        try {
            return walk.describeItem(item)
        } catch (error) {
            return "an item (" + error + ")"
        }
    }
    function describeItem(item): string {
        if (!item)
            return "nothing"
        let names = []
        for (let it = item; it && names.length < 4; it = it.parent) {
            if (it.objectName)
                names.push(it.objectName)
        }
        const what = walk.identity(item)
        return String(item).split("(")[0] + (names.length ? " [" + names.join(" < ") + "]" : "")
                + (what ? " " + what.key + "=" + what.value : "")
    }

    function rectText(r): string {
        return Math.round(r.x) + "," + Math.round(r.y) + " " + Math.round(r.width) + "x" + Math.round(r.height)
    }

    // Why the item is not wholly on screen, or "" when it is.
    function fault(item): string {
        if (!item)
            return "no item has the active focus"
        const eps = 0.5
        const r = item.mapToItem(null, 0, 0, item.width, item.height)
        const w = walk.scene.Window.width
        const h = walk.scene.Window.height
        if (r.x < -eps || r.y < -eps || r.x + r.width > w + eps || r.y + r.height > h + eps)
            return walk.describe(item) + " at " + walk.rectText(r) + " is not inside the window " + w + "x" + h
        if (!item.visible || item.opacity <= 0)
            return walk.describe(item) + " is not shown"
        for (let p = item.parent; p; p = p.parent) {
            if (!p.visible || p.opacity <= 0)
                return walk.describe(item) + " lies in the hidden " + walk.describe(p)
            if (!p.clip)
                continue
            const q = item.mapToItem(p, 0, 0, item.width, item.height)
            if (q.x < -eps || q.y < -eps || q.x + q.width > p.width + eps || q.y + q.height > p.height + eps)
                return walk.describe(item) + " at " + walk.rectText(q) + " is cut by " + walk.describe(p) + " of "
                        + Math.round(p.width) + "x" + Math.round(p.height)
        }
        return ""
    }

    // Waits for the focused item to settle wholly on screen; fails with what is wrong.
    function verifyShown(what) {
        let problem = walk.fault(walk.focused())
        for (let t = 0; problem !== "" && t < walk.settle; t += 50) {
            walk.testCase.wait(50)
            problem = walk.fault(walk.focused())
        }
        if (problem !== "")
            walk.testCase.fail((what ? what + ": " : "") + problem)
    }

    // One arrow key, then the check.
    function press(key, what) {
        walk.testCase.keyClick(key)
        walk.verifyShown(what)
        return walk.focused()
    }

    // What a card acts on: the nearest id or key of the focused item or of an item above it.
    function identity(item) {
        const keys = ["assetId", "episodeId", "personId", "channelId", "uri"]
        for (let it = item; it; it = it.parent) {
            for (const key of keys) {
                const value = it[key]
                if (typeof value === "string" && value !== "")
                    return {key: key, value: value.replace(/[{}]/g, "").toLowerCase()}
            }
        }
        return null
    }

    // What a route names, in the identity's form.
    function routeTarget(route): string {
        const value = route.id || route.assetId || route.channelId || route.uri || ""
        return String(value).replace(/[{}]/g, "").toLowerCase()
    }

    // Presses the key until the focus stops moving (or `limit` presses); every stop is checked.
    // Returns the items walked, the one it started on first.
    function walkTo(key, limit, what): var {
        const walked = [walk.focused()]
        for (let i = 0; i < limit; ++i) {
            const before = walk.focused()
            const after = walk.press(key, (what || "") + " step " + (i + 1))
            if (after === before)
                break
            walked.push(after)
        }
        return walked
    }

    // Return on the focused card opens what the card names; Back comes back to that card.
    function verifyReturnActsOnFocus(coordinator, what, comesBack) {
        const card = walk.focused()
        const target = walk.identity(card)
        walk.testCase.verify(target !== null, (what || "") + ": the focused " + walk.describe(card) + " names nothing")
        const depth = coordinator.depth
        walk.testCase.keyClick(Qt.Key_Return)
        walk.testCase.tryVerify(() => coordinator.depth === depth + 1, 3000,
                                (what || "") + ": Return on " + walk.describe(card) + " pushed nothing")
        walk.testCase.compare(walk.routeTarget(coordinator.top), target.value,
                              (what || "") + ": Return on " + walk.describe(card) + " opened " + coordinator.top.text)
        walk.testCase.keyClick(Qt.Key_Escape)
        walk.testCase.tryVerify(() => coordinator.depth === depth, 3000, (what || "") + ": Back")
        if (comesBack !== false) {
            walk.testCase.tryVerify(() => {
                const now = walk.identity(walk.focused())
                return now !== null && now.value === target.value
            }, 3000, (what || "") + ": the focus back on the card")
        }
        walk.verifyShown((what || "") + " after Back")
    }

    // Home to the row's first card, Right to its end and Left home again, checked at every card;
    // Return on the last one. Returns how many cards the row has.
    function walkRow(coordinator, what, openLast): int {
        walk.walkTo(Qt.Key_Left, 80, what + " home")
        const first = walk.identity(walk.focused())
        const out = walk.walkTo(Qt.Key_Right, 80, what + " right")
        if (openLast !== false)
            walk.verifyReturnActsOnFocus(coordinator, what + " last card")
        const back = walk.walkTo(Qt.Key_Left, 80, what + " left")
        const home = walk.identity(back[back.length - 1])
        walk.testCase.verify(first !== null && home !== null && home.value === first.value,
                             what + ": Left comes home to the first card, not to " + walk.describe(back[back.length - 1]))
        return out.length
    }
}
