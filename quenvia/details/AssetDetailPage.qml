pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The film or series page over its view model: the backdrop with its
// gradient, the title block, the buttons (play, season choice for a series,
// the favourite star while signed in) and a scroll hint; below them the
// information block and the persons and related rows. The focus starts on
// the play button; the page scrolls to keep the focused item in view. Every
// time the page becomes the visible top page it asks its view model to load
// (idle) or to reload after a detour to the login or subscription screen.
FocusScope {
    id: root

    required property AssetDetailViewModel viewModel
    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    property bool isSerial: false
    // "Выбрать сезон" pressed; the series page pushes the seasons screen.
    signal chooseSeason()

    function appear() {
        if (root.visible)
            root.viewModel.appear(root.userInfo ? root.userInfo.checkSubscriptionStatusUntilDate : new Date(NaN))
    }

    function playTapped() {
        const action = root.viewModel.playTapped(root.userInfo !== null && root.userInfo.isAuth)
        switch (action) {
        case AssetDetailViewModel.Auth:
            root.coordinator.push(Routes.auth())
            break
        case AssetDetailViewModel.Subscriptions:
            root.coordinator.push(Routes.subscriptions())
            break
        case AssetDetailViewModel.Play: {
            const position = root.viewModel.playPosition()
            root.coordinator.push(Routes.vodPlayer(root.viewModel.playAssetIdText(), position >= 0 ? position : undefined))
            break
        }
        default:
            break
        }
    }

    onVisibleChanged: appear()

    Connections {
        target: root.viewModel
        function onIdentityChanged() { root.appear() }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    StateHost {
        id: host
        anchors.fill: parent
        focus: true
        status: root.viewModel.status
        showsProgress: false
        onLoad: root.appear()
        onRetry: root.viewModel.retry()
        loaded: Component {
          FocusScope {
            focus: true
            RevealingFlickable {
                id: page
                objectName: "detailPage"
                anchors.fill: parent
                contentHeight: content.implicitHeight
                pinnedHeight: header.height

                Column {
                    id: content
                    width: page.width

                    Item {
                        id: header
                        width: parent.width
                        height: headerColumn.implicitHeight

                        ImageView {
                            objectName: "backdrop"
                            visible: root.viewModel.backgroundUrl !== ""
                            anchors.fill: parent
                            url: root.viewModel.backgroundUrl
                        }

                        Rectangle {
                            objectName: "backdropGradient"
                            visible: root.viewModel.backgroundUrl !== ""
                            anchors.fill: parent
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0.0; color: Qt.rgba(27 / 255, 27 / 255, 33 / 255, 0.96) }
                                GradientStop { position: 0.5; color: Qt.rgba(35 / 255, 35 / 255, 49 / 255, 0.64) }
                                GradientStop { position: 0.7; color: Qt.rgba(35 / 255, 35 / 255, 49 / 255, 0) }
                            }
                        }

                        Column {
                            id: headerColumn
                            x: 60
                            width: parent.width - 120

                            AssetMainDetailsView {
                                topPadding: 60
                                width: parent.width
                                title: root.viewModel.title
                                hasDescription: root.viewModel.hasDescription
                                description: root.viewModel.descriptionText
                                ageText: root.viewModel.ageText
                                genres: root.viewModel.genres
                                countries: root.viewModel.countries
                                year: root.viewModel.releaseYear
                                kinopoiskRating: root.viewModel.kinopoiskRating
                                assetType: root.isSerial ? "serial" : "movie"
                                seasonCount: root.isSerial ? root.viewModel.seasonCount : -1
                            }

                            Row {
                                objectName: "buttons"
                                topPadding: 70
                                spacing: 40

                                CustomButtonView {
                                    id: playButton
                                    objectName: "playButton"
                                    focus: true
                                    x: 20
                                    text: root.viewModel.playTitle
                                    prependIcon: "play.circle"
                                    textSize: 40
                                    onClicked: root.playTapped()
                                }

                                CustomButtonView {
                                    objectName: "seasonButton"
                                    visible: root.isSerial && root.viewModel.seasonCount >= 0
                                    text: "Выбрать сезон"
                                    textSize: 40
                                    onClicked: root.chooseSeason()
                                }

                                CustomButtonView {
                                    objectName: "favoriteButton"
                                    visible: root.userInfo !== null && root.userInfo.isAuth
                                    icon: root.viewModel.isFavorites ? "star.fill" : "star"
                                    textSize: 40
                                    busy: root.viewModel.favoriteBusy
                                    onClicked: root.viewModel.toggleFavorite()
                                }
                            }

                            Item {
                                width: parent.width
                                height: 20 + 50 + 40
                                Symbol {
                                    anchors.centerIn: parent
                                    name: "arrow.down.circle"
                                    color: "white"
                                    size: 50
                                    square: true
                                }
                            }
                        }
                    }

                    Column {
                        x: 60
                        width: parent.width - 60
                        bottomPadding: 200

                        AssetMetadataView {
                            // Clear of the screen's right edge.
                            width: parent.width - 60
                            topPadding: 36
                            duration: root.isSerial ? -1 : root.viewModel.duration
                            ageText: root.viewModel.ageText
                            genres: root.viewModel.genres
                            countries: root.viewModel.countries
                            year: root.viewModel.releaseYear
                            kinopoiskRating: root.viewModel.kinopoiskRating
                            imdbRating: root.viewModel.imdbRating
                            assetType: root.isSerial ? "serial" : "movie"
                            seasonCount: root.isSerial ? root.viewModel.seasonCount : -1
                        }

                        Item { width: 1; height: 48 }

                        AssetPersonsAndRelatedView {
                            objectName: "personsAndRelated"
                            width: parent.width
                            persons: root.viewModel.persons
                            sequels: root.viewModel.sequels
                            similar: root.viewModel.similar
                            onCardActivated: (route) => root.coordinator.push(route)
                        }
                    }
                }
            }
          }
        }
    }
}
