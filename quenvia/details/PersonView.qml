pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// A person's page: the name, then a grid of the person's films and series.
// The focus starts on the first card.
FocusScope {
    id: root

    required property string personId
    required property string title
    required property NavigationCoordinator coordinator
    readonly property alias viewModel: viewModel

    PersonViewModel {
        id: viewModel
        personId: root.personId
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        anchors.fill: parent
        focus: true
        status: viewModel.status
        onLoad: viewModel.appear()
        onRetry: viewModel.retry()
        loaded: Component {
            FocusScope {
                id: page
                focus: true

                HeaderView {
                    id: heading
                    objectName: "personName"
                    visible: root.title !== ""
                    x: 44
                    y: 20
                    title: root.title
                }

                CardGrid {
                    id: grid
                    objectName: "assetGrid"
                    columns: viewModel.columnCount(width, 0)
                    anchors.top: heading.bottom
                    anchors.topMargin: 40
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    focus: true
                    clip: true
                    cellWidth: Math.floor(width / columns)
                    cellHeight: 325 + 50
                    model: viewModel.assets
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
                            y: 25
                            focus: true
                            assetId: cell.assetId
                            title: cell.title
                            posterUrl: cell.posterUrl
                            kinopoiskRating: cell.kinopoiskRating
                            onClicked: root.coordinator.push(cell.route)
                            onActiveFocusChanged: if (activeFocus) grid.currentIndex = cell.index
                        }
                    }
                }
            }
        }
    }
}
