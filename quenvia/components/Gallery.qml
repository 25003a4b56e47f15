pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// Every shared component in its states on one 1920 × 1080 scene, for
// screenshots and key walks: `quenvia --gallery` shows it with pictures from
// the API's media folder. Arrows move focus geometrically; Return selects
// (the cards push onto this scene's own coordinator); Escape pops.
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
            objectName: "banner"
            assetId: "{00000000-0000-4000-8000-000000000002}"
            title: "Очень длинное название фильма, которое не помещается в две строки на баннере"
            posterUrl: root.picture("assets/f02/background_752x421.jpg")
            kinopoiskRating: 8.56
            assetType: "serial"
            coordinator: root.coordinator
        }

        Column {
            spacing: 14

            AssetHCellButtonView {
                objectName: "horizontal"
                focus: true
                assetId: "{00000000-0000-4000-8000-000000000001}"
                title: "Серия 3. <b>Возвращение</b>"
                subTitle: "Сезон 1"
                posterUrl: root.picture("assets/f01/background_455x255.jpg")
                duration: 3600
                bookmarkPosition: 1800
                coordinator: root.coordinator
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
                objectName: "continue"
                assetId: "{00000000-0000-4000-8000-000000000003}"
                title: "Продолжить просмотр"
                posterUrl: root.picture("assets/f03/background_455x255.jpg")
                duration: 5400
                bookmarkPosition: 4000
                coordinator: root.coordinator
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
            objectName: "vertical"
            assetId: "{00000000-0000-4000-8000-000000000004}"
            title: "Фильм с постером"
            posterUrl: root.picture("assets/f04/poster_215x325.jpg")
            kinopoiskRating: 7
            coordinator: root.coordinator
        }

        AssetVCellButtonView {
            objectName: "verticalNoPoster"
            assetId: "{00000000-0000-4000-8000-000000000005}"
            title: "Фильм без постера"
            assetType: "episode"
            kinopoiskRating: 6.4
            coordinator: root.coordinator
        }

        MainSectionItemsetVCellView {
            objectName: "seeAll"
            uri: "itemset/popular"
            title: "Популярное"
            coordinator: root.coordinator
        }

        MainSectionItemsetVCellView {
            objectName: "seeAllWithoutAddress"
            uri: ""
            title: "Без адреса"
            coordinator: root.coordinator
        }

        PersonVCellButtonView {
            objectName: "person"
            personId: "{00000000-0000-4000-8000-000000000006}"
            fullName: "Анна Иванова"
            photoUrl: root.picture("persons/p01/vertical_215x325.jpg")
            coordinator: root.coordinator
        }

        ChannelHCellView {
            objectName: "channel"
            channelId: "{00000000-0000-4000-8000-000000000007}"
            title: "Первый демонстрационный"
            hasProgram: true
            programTitle: "Новости дня"
            programLogoUrl: root.picture("programmes/1/still_407x230.jpg")
            minutesRemaining: 42
            coordinator: root.coordinator
        }

        Column {
            spacing: 30

            AssetCollectionCell {
                objectName: "collection"
                uri: "collection/new"
                title: "Новинки"
                coordinator: root.coordinator
            }

            AssetCollectionCell {
                objectName: "collectionKids"
                uri: "collection/kids"
                title: "Детям"
                coordinator: root.coordinator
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
