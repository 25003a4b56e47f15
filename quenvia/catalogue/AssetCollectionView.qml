pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The collection grid: the title header above a grid of poster cards, 7
// columns at 1920 (one fewer than the 215-point columns that fit), pages of
// 40 asked for as the last card comes into being. A page that fails after the
// first leaves the grid and ends it with a retry button. The first card takes
// the focus when the first page arrives. Each time the grid becomes the page
// on show it starts over if someone else is watching now.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    required property string uri
    property string title

    readonly property AssetCollectionViewModel viewModel: AssetCollectionViewModel {
        uri: root.uri
    }

    onVisibleChanged: if (visible) viewModel.appear()

    Connections {
        target: root.viewModel
        function onIdentityChanged() {
            if (root.visible)
                root.viewModel.appear()
        }
    }

    // One fewer than the whole 215-point columns that fit, at least one.
    function columnCount(width: real): int {
        return Math.max(1, Math.floor(width / 215) - 1)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        anchors.fill: parent
        focus: true
        status: root.viewModel.status
        onLoad: root.viewModel.loadAssets()
        onRetry: root.viewModel.retry()
        loaded: Component {
            FocusScope {
                focus: true

                // The title stays above the grid as it scrolls.
                HeaderView {
                    id: headerView
                    objectName: "gridTitle"
                    x: 44
                    y: 24
                    title: root.title
                }

                CardGrid {
                    id: grid
                    objectName: "grid"
                    anchors.top: headerView.bottom
                    anchors.topMargin: 16
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: pageRetry.visible ? pageRetry.top : parent.bottom
                    focus: true
                    clip: true
                    model: root.viewModel.assets
                    columns: root.columnCount(width)
                    // Down from the last row onto the retry button of a failed page.
                    below: pageRetry
                    // The default padding around the grid.
                    leftMargin: 40
                    rightMargin: 40
                    topMargin: 24
                    bottomMargin: 60
                    cellWidth: (width - leftMargin - rightMargin) / columns
                    cellHeight: 325 + 50
                    cacheBuffer: 1200

                    delegate: FocusScope {
                        id: cell

                        required property int index
                        required property string assetId
                        required property string title
                        required property string posterUrl
                        required property real kinopoiskRating
                        required property quenviaRoute route

                        width: grid.cellWidth
                        height: grid.cellHeight

                        AssetVCellButtonView {
                            anchors.horizontalCenter: parent.horizontalCenter
                            focus: true
                            assetId: cell.assetId
                            title: cell.title
                            posterUrl: cell.posterUrl
                            kinopoiskRating: cell.kinopoiskRating
                            onClicked: root.coordinator.push(cell.route)
                            onActiveFocusChanged: {
                                if (activeFocus)
                                    grid.currentIndex = cell.index
                            }
                        }

                        Component.onCompleted: root.viewModel.loadMoreIfNeeded(cell.assetId)
                    }
                }

                // Under the grid, not its footer: Qt 6.4 makes no header or footer of a Bound file.
                CustomButtonView {
                    id: pageRetry
                    objectName: "pageRetryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 40
                    visible: root.viewModel.pageFailed
                    text: "Попробовать еще раз"
                    onClicked: {
                        grid.forceActiveFocus()
                        root.viewModel.retry()
                    }
                    KeyNavigation.up: grid
                }
            }
        }
    }
}
