pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The item set rows of a tab, top to bottom. Up and Down move to the card of
// the next row nearest the card left; Up from the first row is left unused,
// so the tab page moves on to what lies above (the tab bar, the tiles). A row
// that comes into being asks the view model for the next page when it is the
// last one. Rows are clipped at the list's edges only: their padding keeps a
// lifted card clear of them. `topSpace` leaves room above the first row for
// what the screen draws there (the personal tab's tiles), scrolled with it. A
// selected card hands on its route (`cardActivated`) for the screen to open.
FocusScope {
    id: root

    required property ItemsetTabViewModel viewModel
    property real topSpace: 0
    readonly property ListView list: list

    signal cardActivated(route: quenviaRoute)

    // Moves the focus one row up (-1) or down (+1); false at either end.
    function moveRow(step: int): bool {
        const from = list.currentItem as MainSectionAssetCollectionView
        const target = list.currentIndex + step
        if (!from || !from.activeFocus || target < 0 || target >= list.count)
            return false
        const x = from.focusedCentreX()
        list.currentIndex = target
        const row = list.currentItem as MainSectionAssetCollectionView
        if (row)
            row.focusNearest(x)
        return true
    }

    // Gives the focus to the first row's card nearest `windowX`; false without rows.
    function focusFirstRow(windowX: real): bool {
        if (list.count === 0)
            return false
        list.currentIndex = 0
        const row = list.currentItem as MainSectionAssetCollectionView
        if (!row)
            return false
        row.focusNearest(windowX)
        return true
    }

    ListView {
        id: list
        objectName: "rowList"
        anchors.fill: parent
        clip: true
        focus: true
        model: root.viewModel.rows
        topMargin: root.topSpace
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 1400
        highlightRangeMode: ListView.ApplyRange
        // The first row stays below the top space while it has the focus.
        preferredHighlightBegin: root.topSpace
        preferredHighlightEnd: height
        highlightMoveDuration: 250
        highlightMoveVelocity: -1

        delegate: MainSectionAssetCollectionView {
            id: row

            required property int index
            required property string rowId

            objectName: "row" + row.index
            width: list.width
            height: implicitHeight

            onActiveFocusChanged: {
                if (activeFocus)
                    list.currentIndex = row.index
            }
            onCardActivated: (route) => root.cardActivated(route)
            Component.onCompleted: {
                if (row.index === list.count - 1)
                    root.viewModel.loadMoreIfNeeded(row.rowId)
            }
        }

        Keys.onUpPressed: (event) => { event.accepted = root.moveRow(-1) }
        Keys.onDownPressed: (event) => { event.accepted = root.moveRow(1) }
    }
}
