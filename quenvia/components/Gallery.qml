pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// Every shared component in its states on one 1920 × 1080 scene, for
// screenshots and key walks: `quenvia --gallery` shows it with pictures from
// the API's media folder. Arrows move focus geometrically; Return selects
// (the scene pushes a route for each card onto its own coordinator, as a
// screen pushes its rows' routes); Escape pops.
FocusScope {
    id: root

    // Where the pictures come from: the API's base address ("https://host:port/").
    property string mediaBase: "https://127.0.0.1:8443/"
    property NavigationCoordinator coordinator: NavigationCoordinator {}
    // Presses of the three buttons, in order, for checks.
    property list<string> pressed

    function picture(path: string): string {
        return root.mediaBase + "media/images/" + path
    }

    width: 1920
    height: 1080

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) {
            root.coordinator.back()
            event.accepted = true
        } else {
            event.accepted = SpatialNavigator.move(root, event.key)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Text {
        objectName: "routeText"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: root.coordinator.depth > 0 ? root.coordinator.top.text : ""
        textFormat: Text.PlainText
        color: Theme.textMuted
        font: Theme.systemFont(20)
    }

    Row {
        x: 40
        y: 30
        spacing: 30

        AssetHCellView {
            id: banner
            objectName: "banner"
            assetId: "{00000000-0000-4000-8000-000000000002}"
            title: "Очень длинное название фильма, которое не помещается в две строки на баннере"
            posterUrl: root.picture("assets/f02/background_752x421.jpg")
            kinopoiskRating: 8.56
            onClicked: root.coordinator.push(Routes.serial(banner.assetId))
        }

        Column {
            spacing: 14

            AssetHCellButtonView {
                id: horizontal
                objectName: "horizontal"
                focus: true
                assetId: "{00000000-0000-4000-8000-000000000001}"
                title: "Серия 3. <b>Возвращение</b>"
                subTitle: "Сезон 1"
                posterUrl: root.picture("assets/f01/background_455x255.jpg")
                duration: 3600
                bookmarkPosition: 1800
                onClicked: root.coordinator.push(Routes.movie(horizontal.assetId))
            }

            HeaderView {
                objectName: "header"
                title: "Популярное"
            }

            Repeater {
                model: [0, 0.5, 1, 1.7, NaN]

                ProgressBarView {
                    required property real modelData
                    objectName: "bar" + modelData
                    width: 455
                    height: 6
                    currentPosition: modelData
                }
            }
        }

        Column {
            spacing: 24

            AssetContinueCellView {
                id: continueCard
                objectName: "continue"
                assetId: "{00000000-0000-4000-8000-000000000003}"
                title: "Продолжить просмотр"
                posterUrl: root.picture("assets/f03/background_455x255.jpg")
                duration: 5400
                bookmarkPosition: 4000
                onClicked: root.coordinator.push(Routes.vodPlayer(continueCard.assetId, continueCard.bookmarkPosition))
            }

            Row {
                spacing: 20

                CustomButtonView {
                    objectName: "textButton"
                    text: "Смотреть"
                    onClicked: root.pressed = root.pressed.concat(["text"])
                }
                CustomButtonView {
                    objectName: "iconButton"
                    icon: "star.fill"
                    textSize: 40
                    onClicked: root.pressed = root.pressed.concat(["icon"])
                }
                CustomButtonView {
                    objectName: "prependButton"
                    text: "Войти"
                    prependIcon: "signInIcon"
                    fixedWidth: 260
                    onClicked: root.pressed = root.pressed.concat(["prepend"])
                }
            }
        }
    }

    Row {
        x: 40
        y: 470
        spacing: 30

        AssetVCellButtonView {
            id: vertical
            objectName: "vertical"
            assetId: "{00000000-0000-4000-8000-000000000004}"
            title: "Фильм с постером"
            posterUrl: root.picture("assets/f04/poster_215x325.jpg")
            kinopoiskRating: 7
            onClicked: root.coordinator.push(Routes.movie(vertical.assetId))
        }

        AssetVCellButtonView {
            id: verticalNoPoster
            objectName: "verticalNoPoster"
            assetId: "{00000000-0000-4000-8000-000000000005}"
            title: "Фильм без постера"
            kinopoiskRating: 6.4
            onClicked: root.coordinator.push(Routes.movie(verticalNoPoster.assetId))
        }

        MainSectionItemsetVCellView {
            id: seeAll
            objectName: "seeAll"
            uri: "itemset/popular"
            title: "Популярное"
            onClicked: root.coordinator.push(Routes.assetCollection(seeAll.uri, seeAll.title))
        }

        MainSectionItemsetVCellView {
            id: seeAllWithoutAddress
            objectName: "seeAllWithoutAddress"
            uri: ""
            title: "Без адреса"
            onClicked: root.coordinator.push(Routes.assetCollection(seeAllWithoutAddress.uri, seeAllWithoutAddress.title))
        }

        PersonVCellButtonView {
            id: person
            objectName: "person"
            personId: "{00000000-0000-4000-8000-000000000006}"
            fullName: "Анна Иванова"
            photoUrl: root.picture("persons/p01/vertical_215x325.jpg")
            onClicked: root.coordinator.push(Routes.person(person.personId, person.fullName))
        }

        ChannelHCellView {
            id: channel
            objectName: "channel"
            channelId: "{00000000-0000-4000-8000-000000000007}"
            title: "Первый демонстрационный"
            hasProgram: true
            programTitle: "Новости дня"
            programLogoUrl: root.picture("programmes/1/still_407x230.jpg")
            minutesRemaining: 42
            onClicked: root.coordinator.push(Routes.tvPlayer(channel.channelId))
        }

        Column {
            spacing: 30

            AssetCollectionCell {
                id: collection
                objectName: "collection"
                uri: "collection/new"
                title: "Новинки"
                onClicked: root.coordinator.push(Routes.assetCollection(collection.uri, collection.title))
            }

            AssetCollectionCell {
                id: collectionKids
                objectName: "collectionKids"
                uri: "collection/kids"
                title: "Детям"
                onClicked: root.coordinator.push(Routes.assetCollection(collectionKids.uri, collectionKids.title))
            }
        }

        Grid {
            objectName: "keypad"
            columns: 3
            spacing: 6

            Repeater {
                model: [1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1]

                DigitButtonView {
                    required property int modelData
                    objectName: "key" + modelData
                    digit: modelData
                    width: 56
                    height: 56
                }
            }
        }
    }

    Row {
        x: 40
        y: 900
        spacing: 30

        MyButtonView {
            objectName: "tileProfiles"
            title: "Профили"
            description: "Управление профилями и родительский контроль"
            startColor: Qt.rgba(0.55, 0.22, 0.86, 1)
            endColor: Qt.rgba(0.29, 0.13, 0.55, 1)
        }
        MyButtonView {
            objectName: "tileSubscriptions"
            title: "Подписки"
            description: "Подключенные подписки и способы оплаты, очень длинное описание, которое не влезает в две строки"
            startColor: Qt.rgba(0.95, 0.45, 0.17, 1)
            endColor: Qt.rgba(0.68, 0.18, 0.12, 1)
        }
        MyButtonView {
            objectName: "tileSettings"
            title: "Настройки"
            description: "Качество видео и язык"
            startColor: Qt.rgba(0.16, 0.58, 0.78, 1)
            endColor: Qt.rgba(0.1, 0.27, 0.5, 1)
        }
    }
}
