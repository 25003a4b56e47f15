pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The on-screen keyboard the remote drives: three rows of letters (Russian
// with ё, or Latin), a row of digits and a row of the alphabet switch, space,
// delete and clear. The keyboard is one focus item that marks its current key:
// the arrows move the mark over the keys (Up and Down to the key of the next
// row under the mark, or the nearest one), Return types the marked key. Up
// from the first row and Down from the last are left to the screen.
Item {
    id: root

    property bool latin: false
    // The marked key: its row (0-4) and its place in that row.
    property int row: 0
    property int column: 0
    // Return is held on the marked key.
    property bool held: false

    readonly property int keyWidth: 84
    readonly property int keyHeight: 68
    readonly property int gap: 10
    readonly property int columns: 11
    readonly property int rowCount: 5
    readonly property int specialRow: 4

    readonly property list<string> russianRows: ["абвгдеёжзий", "клмнопрстуф", "хцчшщъыьэюя"]
    readonly property list<string> latinRows: ["abcdefghijk", "lmnopqrstuv", "wxyz"]
    readonly property string digits: "1234567890"
    // The keys of the last row: the column each starts at and how many it spans.
    readonly property list<string> specialKeys: ["switch", "space", "delete", "clear"]
    readonly property list<int> specialStarts: [0, 3, 7, 9]
    readonly property list<int> specialSpans: [3, 4, 2, 2]

    signal typed(string text)
    signal deleted()
    signal cleared()

    activeFocusOnTab: true
    implicitWidth: columns * keyWidth + (columns - 1) * gap
    implicitHeight: rowCount * keyHeight + (rowCount - 1) * gap

    // The characters of a row of typing keys ("" for the last row).
    function rowText(r: int): string {
        if (r === 3)
            return root.digits
        if (r < 3)
            return root.latin ? root.latinRows[r] : root.russianRows[r]
        return ""
    }
    function keyCount(r: int): int {
        return r === root.specialRow ? root.specialKeys.length : root.rowText(r).length
    }
    function keyStart(r: int, i: int): int {
        return r === root.specialRow ? root.specialStarts[i] : i
    }
    function keySpan(r: int, i: int): int {
        return r === root.specialRow ? root.specialSpans[i] : 1
    }
    // What the marked key is: a character to type, or the name of a last-row key.
    function keyName(r: int, i: int): string {
        return r === root.specialRow ? root.specialKeys[i] : root.rowText(r).charAt(i)
    }
    readonly property string currentKey: keyName(row, column)

    // Marks the key of row `r` under the middle of the marked key, or the one nearest it.
    function markInRow(r: int) {
        const middle = root.keyStart(root.row, root.column) + root.keySpan(root.row, root.column) / 2
        let best = 0
        let bestDistance = root.columns + 1
        for (let i = 0; i < root.keyCount(r); ++i) {
            const start = root.keyStart(r, i)
            const end = start + root.keySpan(r, i)
            const distance = middle >= start && middle <= end ? 0 : Math.min(Math.abs(middle - start), Math.abs(middle - end))
            if (distance < bestDistance) {
                bestDistance = distance
                best = i
            }
        }
        root.row = r
        root.column = best
    }

    function press(r: int, i: int) {
        const name = root.keyName(r, i)
        if (r !== root.specialRow)
            root.typed(name)
        else if (name === "space")
            root.typed(" ")
        else if (name === "delete")
            root.deleted()
        else if (name === "clear")
            root.cleared()
        else
            root.latin = !root.latin
    }

    // The marked key stays on its row when the alphabet has fewer letters there.
    onLatinChanged: {
        if (root.row !== root.specialRow && root.column >= root.keyCount(root.row))
            root.column = root.keyCount(root.row) - 1
    }

    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Left:
            event.accepted = true
            root.column = Math.max(0, root.column - 1)
            break
        case Qt.Key_Right:
            event.accepted = true
            root.column = Math.min(root.keyCount(root.row) - 1, root.column + 1)
            break
        case Qt.Key_Up:
            event.accepted = root.row > 0
            if (event.accepted)
                root.markInRow(root.row - 1)
            break
        case Qt.Key_Down:
            event.accepted = root.row < root.rowCount - 1
            if (event.accepted)
                root.markInRow(root.row + 1)
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
            event.accepted = true
            if (!event.isAutoRepeat) {
                root.held = true
                root.press(root.row, root.column)
            }
            break
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.held = false
        }
    }
    onActiveFocusChanged: if (!activeFocus) held = false

    Repeater {
        model: root.rowCount

        delegate: Repeater {
            id: keyRow

            required property int index

            model: root.keyCount(keyRow.index)

            delegate: SearchKeyView {
                id: key

                required property int index

                readonly property int start: root.keyStart(keyRow.index, key.index)
                readonly property string name: root.keyName(keyRow.index, key.index)

                objectName: "key_" + key.name
                x: key.start * (root.keyWidth + root.gap)
                y: keyRow.index * (root.keyHeight + root.gap)
                width: root.keySpan(keyRow.index, key.index) * (root.keyWidth + root.gap) - root.gap
                height: root.keyHeight
                marked: root.activeFocus && root.row === keyRow.index && root.column === key.index
                held: key.marked && root.held
                label: {
                    switch (key.name) {
                    case "switch": return root.latin ? "АБВ" : "ABC"
                    case "space": return "Пробел"
                    case "delete":
                    case "clear": return ""
                    default: return key.name
                    }
                }
                symbol: key.name === "delete" ? "delete.left" : key.name === "clear" ? "xmark.circle" : ""
                onTapped: {
                    root.row = keyRow.index
                    root.column = key.index
                    root.forceActiveFocus()
                    root.press(keyRow.index, key.index)
                }
            }
        }
    }
}
