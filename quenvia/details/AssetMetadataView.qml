pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The information block of the film and series pages: a card with the two
// services' user ratings, then a table of facts. Display only; a missing fact
// shows "-".
Row {
    id: root

    // Minutes; -1: none.
    property int duration: -1
    property string ageText
    property string genres
    property string countries
    property int year: -1
    property real kinopoiskRating: NaN
    property real imdbRating: NaN
    property string assetType: "movie"
    // -1: none (counts as 0 seasons).
    property int seasonCount: -1

    function orDash(value: string): string {
        return value !== "" ? value : "-"
    }

    // The values' widths once the block has a width of its own: long values elide, so the
    // right column keeps its place on screen.
    readonly property real factsWidth: width > 0 ? width - ratingsCard.width - spacing : 0
    readonly property real rightValueWidth: 120
    readonly property real leftValueWidth: factsWidth > 0 ? Math.max(120, factsWidth - 60 - 2 * (240 + 8) - rightValueWidth) : -1

    spacing: 80

    Rectangle {
        id: ratingsCard
        objectName: "ratingsCard"
        width: 600 + 2 * 16
        height: ratings.implicitHeight + 2 * 16
        radius: 32
        color: Theme.blackMidnight

        Column {
            id: ratings
            anchors.centerIn: parent
            width: 600
            spacing: 8

            Text {
                width: parent.width
                topPadding: 24
                horizontalAlignment: Text.AlignHCenter
                text: "Оценка пользователей"
                textFormat: Text.PlainText
                color: "white"
                font: Theme.systemFont(40, Font.DemiBold)
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 500
                height: 10 + 48 + 20

                Row {
                    objectName: "ratingsRow"
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: (10 - 20) / 2
                    spacing: 24

                    component RatingEntry: Row {
                        id: entry
                        property string icon
                        property real value: NaN
                        visible: !isNaN(value)
                        spacing: 12
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 48
                            height: 48
                            sourceSize.width: 48
                            sourceSize.height: 48
                            fillMode: Image.PreserveAspectFit
                            source: "qrc:/Quenvia/assets/" + entry.icon + ".svg"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: isNaN(entry.value) ? "" : Formats.rating(entry.value)
                            textFormat: Text.PlainText
                            color: "white"
                            font: Theme.font("Montserrat-Bold", 48)
                        }
                    }

                    RatingEntry {
                        objectName: "kinopoiskEntry"
                        icon: "kinopoiskIcon"
                        value: root.kinopoiskRating
                    }
                    RatingEntry {
                        objectName: "imdbEntry"
                        icon: "imdbIcon"
                        value: root.imdbRating
                    }
                }
            }
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            text: "Информация"
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(40, Font.DemiBold)
        }

        Row {
            topPadding: 8
            spacing: 60

            component Fact: Row {
                id: fact
                property string label
                property string value
                // Below 0: as wide as the value.
                property real valueWidth: -1
                spacing: 8
                Text {
                    width: 240
                    text: fact.label
                    textFormat: Text.PlainText
                    color: Theme.grey
                    font: Theme.systemFont(26, Font.DemiBold)
                }
                Text {
                    objectName: "value"
                    width: fact.valueWidth >= 0 ? fact.valueWidth : implicitWidth
                    elide: Text.ElideRight
                    text: fact.value
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.systemFont(26, Font.DemiBold)
                }
            }

            Column {
                spacing: 12
                Fact { objectName: "countryFact"; label: "Страна"; value: root.orDash(root.countries); valueWidth: root.leftValueWidth }
                Fact { objectName: "genreFact"; label: "Жанр"; value: root.orDash(root.genres); valueWidth: root.leftValueWidth }
                Fact {
                    objectName: "durationFact"
                    valueWidth: root.leftValueWidth
                    label: "Длительность"
                    value: root.assetType === "movie"
                           ? (root.duration >= 0 ? root.duration + " мин" : "-")
                           : DetailTexts.seasonCountText(Math.max(root.seasonCount, 0))
                }
            }

            Column {
                spacing: 12
                Fact {
                    objectName: "yearFact"
                    label: "Год:"
                    value: root.year >= 0 ? String(root.year) : "-"
                    valueWidth: root.factsWidth > 0 ? root.rightValueWidth : -1
                }
                Fact {
                    objectName: "ageFact"
                    label: "Возраст:"
                    value: root.orDash(root.ageText)
                    valueWidth: root.factsWidth > 0 ? root.rightValueWidth : -1
                }
            }
        }
    }
}
