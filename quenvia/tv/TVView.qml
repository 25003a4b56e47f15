pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The TV tab: "Каналы" over a grid of channel cards with the programme each
// has on air. The list reloads every minute while it is on screen; selecting
// another tab drops it, so it loads afresh on the way back, while a screen
// pushed over it (a channel's player) leaves it as it was, with the focus on
// the card that was opened. The focus starts on the first channel.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    // The TV tab is the selected one (whether or not a pushed screen covers it).
    property bool selected: true
    // On screen: selected and not covered.
    readonly property bool shown: visible
    readonly property alias viewModel: viewModel

    TVViewModel {
        id: viewModel
        active: root.shown
    }

    onSelectedChanged: {
        if (!selected)
            viewModel.reset()
    }

    // The idle view asks for the load only once, maybe while the tab was
    // already hidden: a return to the tab with nothing loaded asks again.
    onShownChanged: {
        if (shown && viewModel.status === ViewModelStatus.Idle)
            viewModel.loadChannels()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        anchors.fill: parent
        focus: true
        status: viewModel.status
        onLoad: if (root.shown) viewModel.loadChannels()
        onRetry: viewModel.retry()
        loaded: Component {
            FocusScope {
                id: page
                focus: true

                HeaderView {
                    id: heading
                    x: 80
                    y: 8
                    title: "Каналы"
                }

                CardGrid {
                    id: grid
                    objectName: "channelGrid"
                    anchors.top: heading.bottom
                    anchors.topMargin: 8
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 80
                    anchors.rightMargin: 80
                    focus: true
                    clip: true
                    cellWidth: Math.floor(width / 4)
                    cellHeight: 230 + 120
                    columns: 4
                    model: viewModel.channels
                    delegate: FocusScope {
                        id: cell
                        required property int index
                        required property string channelId
                        required property string title
                        required property bool hasProgram
                        required property string programTitle
                        required property string programLogoUrl
                        required property int minutesRemaining
                        required property quenviaRoute route
                        width: grid.cellWidth
                        height: grid.cellHeight

                        ChannelHCellView {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 16
                            focus: true
                            channelId: cell.channelId
                            title: cell.title
                            hasProgram: cell.hasProgram
                            programTitle: cell.programTitle
                            programLogoUrl: cell.programLogoUrl
                            minutesRemaining: cell.minutesRemaining
                            onClicked: root.coordinator.push(cell.route)
                            onActiveFocusChanged: if (activeFocus) grid.currentIndex = cell.index
                        }
                    }
                }
            }
        }
    }
}
