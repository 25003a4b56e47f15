pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The title block of the film and series pages: the rating badge, the title,
// one line of facts and the description. Display only.
Column {
    id: root

    property string title
    property bool hasDescription: false
    property string description
    property string ageText
    property string genres
    property string countries
    // -1: none.
    property int year: -1
    // NaN: none.
    property real kinopoiskRating: NaN
    // "movie" or "serial".
    property string assetType: "movie"
    // -1: none.
    property int seasonCount: -1
    readonly property color factColor: Qt.rgba(1, 1, 1, 0.6)

    spacing: 0

    Item {
        objectName: "ratingBadge"
        visible: !isNaN(root.kinopoiskRating)
        width: badgeText.implicitWidth + 24
        height: badgeText.implicitHeight + 8

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 32
            border.color: Theme.primaryColor
            border.width: 3
        }

        Text {
            id: badgeText
            anchors.centerIn: parent
            text: isNaN(root.kinopoiskRating) ? "" : Formats.rating(root.kinopoiskRating)
            textFormat: Text.PlainText
            color: Theme.primaryColor
            font: Theme.font("Montserrat-SemiBold", 48)
        }
    }

    Text {
        objectName: "title"
        width: root.width
        topPadding: 100
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: "white"
        font: Theme.font("Montserrat-Bold", 80)
    }

    Row {
        objectName: "facts"
        topPadding: 8
        spacing: 8
        height: Math.max(implicitHeight, 8)

        component Fact: Text {
            textFormat: Text.PlainText
            color: root.factColor
            font: Theme.systemFont(32)
        }

        Fact {
            objectName: "countriesFact"
            visible: root.countries !== ""
            text: root.countries
        }
        Fact {
            objectName: "yearFact"
            visible: root.year >= 0
            // The "с" is Cyrillic.
            text: root.assetType === "serial" ? "• с " + root.year + "," : "• " + root.year
        }
        Fact {
            objectName: "genresFact"
            visible: root.genres !== ""
            text: "• " + root.genres
        }
        Fact {
            objectName: "seasonsFact"
            visible: root.seasonCount >= 0
            leftPadding: 12
            text: "• " + DetailTexts.seasonCountText(root.seasonCount)
        }
        Fact {
            objectName: "ageFact"
            visible: root.ageText !== ""
            leftPadding: 12
            text: "• " + root.ageText
        }
    }

    Text {
        objectName: "description"
        visible: root.hasDescription
        topPadding: 12
        // At most the screen width / 2.25 wide.
        width: Math.min(root.width, Screen.width / 2.25)
        height: Math.max(implicitHeight, 400 + topPadding)
        text: DetailTexts.shortDescription(root.description)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: "white"
        font: Theme.systemFont(32)
    }
}
