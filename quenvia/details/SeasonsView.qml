pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The seasons of one series, each with a row of episode cards carrying the
// viewer's resume marks. Signed in, a card plays its episode from its mark;
// signed out it opens the login screen. The focus starts on the current
// episode (the newest bookmarked one, else the first); the marks are fetched
// again every time the screen becomes the visible top page.
FocusScope {
    id: root

    required property quenviaRoute route
    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    readonly property alias viewModel: viewModel
    readonly property bool signedIn: userInfo !== null && userInfo.isAuth

    SeasonViewModel {
        id: viewModel
        Component.onCompleted: viewModel.setRoute(root.route)
    }

    onVisibleChanged: if (visible && viewModel.status === ViewModelStatus.Loaded) viewModel.appear()

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Text {
        id: heading
        objectName: "serialTitle"
        x: 20
        width: parent.width - 40
        text: root.route.serialTitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font: Theme.font("Montserrat-Bold", 64)
    }

    StateHost {
        anchors.top: heading.bottom
        anchors.topMargin: 30
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        status: viewModel.status
        showsProgress: false
        onLoad: viewModel.appear()
        loaded: Component {
          FocusScope {
            focus: true
            RevealingFlickable {
                id: list
                objectName: "seasonsList"
                anchors.fill: parent
                contentHeight: seasons.implicitHeight
                margin: 20
                // A card's season heading stays in sight above it.
                marginAbove: 20 + 60 + 8 + 20

                Component.onCompleted: Later.call(root, list.focusCurrent)

                // The current episode's card takes the focus (its season answers).
                signal episodeFocusRequested(int seasonIndex, int row)
                function focusCurrent() {
                    list.episodeFocusRequested(viewModel.currentSeasonIndex, viewModel.currentEpisodeIndex)
                }

                Column {
                    id: seasons
                    width: list.width

                    Repeater {
                        id: seasonRepeater
                        model: viewModel.seasons
                        delegate: FocusScope {
                            id: season
                            required property int index
                            required property string title
                            required property bool hasEpisodes
                            required property AssetRowModel episodes
                            objectName: "season" + index
                            width: seasons.width
                            height: seasonColumn.implicitHeight
                            // The first focus only: new marks (a return from the player) must not
                            // pull the focus to another season.
                            Component.onCompleted: season.focus = season.index === viewModel.currentSeasonIndex

                            function focusEpisode(row: int) {
                                episodeList.currentIndex = row
                                episodeList.positionViewAtIndex(row, ListView.Contain)
                                season.forceActiveFocus()
                            }

                            Connections {
                                target: list
                                function onEpisodeFocusRequested(seasonIndex: int, row: int) {
                                    if (seasonIndex === season.index)
                                        season.focusEpisode(row)
                                }
                            }

                            Column {
                                id: seasonColumn
                                width: parent.width
                                spacing: 8

                                HeaderView {
                                    leftPadding: 20
                                    title: season.title
                                }

                                CardStrip {
                                    id: episodeList
                                    objectName: "episodes"
                                    visible: season.hasEpisodes
                                    focus: true
                                    width: parent.width
                                    // Not by `visible`, which also turns false while the player covers the screen.
                                    height: season.hasEpisodes ? 255 + 20 + 28 : 0
                                    topMargin: 20
                                    bottomMargin: 28
                                    sideMargin: 20
                                    spacing: 30
                                    model: season.episodes
                                    delegate: FocusScope {
                                        id: cell
                                        required property int index
                                        required property string assetId
                                        required property string title
                                        required property string posterUrl
                                        required property real duration
                                        required property real bookmarkPosition
                                        required property quenviaRoute route
                                        width: 455
                                        height: 255

                                        AssetHCellButtonView {
                                            focus: true
                                            assetId: cell.assetId
                                            title: cell.title
                                            posterUrl: cell.posterUrl
                                            duration: cell.duration
                                            bookmarkPosition: cell.bookmarkPosition
                                            // Signed out the card opens the login screen instead.
                                            onClicked: root.coordinator.push(root.signedIn ? cell.route : Routes.auth())
                                            onActiveFocusChanged: if (activeFocus) episodeList.currentIndex = cell.index
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
          }
        }
    }
}
