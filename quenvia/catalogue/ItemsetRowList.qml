pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The item set rows of a tab, top to bottom. Up and Down move to the card of
// the next row nearest the card left; Up from the first row is left unused,
// so the tab page moves on to what lies above (the tab bar, the tiles). A row
// that comes into being asks the view model for the next page when it is the
// last one. Rows are clipped at the list's edges only: their padding keeps a
// lifted card clear of them.
FocusScope {
    id: root

    required property ItemsetTabViewModel viewModel
    // Shown above the first row and scrolled with the rows (the personal tab's tiles). A
    // component of another Bound file cannot serve as the list's header, so the item is moved in.
    property Item headerContent: null
    readonly property ListView list: list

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

    ListView {
        id: list
        objectName: "rowList"
        anchors.fill: parent
        clip: true
        focus: true
        model: root.viewModel.rows
        header: root.headerContent ? headerComponent : null
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 1400
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 0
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
            Component.onCompleted: {
                if (row.index === list.count - 1)
                    root.viewModel.loadMoreIfNeeded(row.rowId)
            }
        }

        Component {
            id: headerComponent
            FocusScope {
                id: headerHost
                width: list.width
                height: root.headerContent ? root.headerContent.height : 0
                Component.onCompleted: {
                    if (root.headerContent)
                        root.headerContent.parent = headerHost
                }
            }
        }

        Keys.onUpPressed: (event) => { event.accepted = root.moveRow(-1) }
        Keys.onDownPressed: (event) => { event.accepted = root.moveRow(1) }
    }
}
