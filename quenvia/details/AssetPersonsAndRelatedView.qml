pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The bottom block of the film and series pages: up to three rows of cards,
// "Персоны", "Сиквелы" and "Похожие"; an empty row takes no space. Left and
// right walk along a row; up and down leave it for the neighbouring row (the
// page's spatial scope finds it). A selected card hands on its route
// (`cardActivated`) for the page to open.
FocusScope {
    id: root

    required property PersonRowModel persons
    required property AssetRowModel sequels
    required property AssetRowModel similar
    readonly property bool empty: persons.count === 0 && sequels.count === 0 && similar.count === 0

    signal cardActivated(route: quenviaRoute)

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        FocusScope {
            id: personsRow
            objectName: "personsRow"
            // By the count, not by `visible`, which also turns false while a screen covers the page.
            readonly property bool hasCards: root.persons.count > 0
            visible: hasCards
            focus: hasCards
            width: parent.width
            height: hasCards ? personsColumn.implicitHeight : 0

            Column {
                id: personsColumn
                width: parent.width

                HeaderView {
                    topPadding: 20
                    leftPadding: 20
                    title: "Персоны"
                }

                CardStrip {
                    id: personsList
                    objectName: "personsList"
                    focus: true
                    width: parent.width
                    height: 325 + 80 + 40
                    topMargin: 20
                    sideMargin: 20
                    spacing: 40
                    model: root.persons
                    // Optional card values are not filled from the model by themselves: a cell passes them on.
                    delegate: FocusScope {
                        id: personCell
                        required property int index
                        required property string personId
                        required property string fullName
                        required property string photoUrl
                        required property quenviaRoute route
                        readonly property alias card: personCard
                        width: personCard.width
                        height: personCard.height

                        PersonVCellButtonView {
                            id: personCard
                            focus: true
                            personId: personCell.personId
                            fullName: personCell.fullName
                            photoUrl: personCell.photoUrl
                            onClicked: root.cardActivated(personCell.route)
                            // A card reached by a geometric move becomes the row's current one.
                            onActiveFocusChanged: if (activeFocus) personsList.currentIndex = personCell.index
                        }
                    }
                }
            }
        }

        component AssetRow: FocusScope {
            id: assetRow
            required property string title
            required property AssetRowModel rows
            readonly property bool hasCards: rows.count > 0
            visible: hasCards
            width: parent.width
            height: hasCards ? assetColumn.implicitHeight : 0

            Column {
                id: assetColumn
                width: parent.width

                HeaderView {
                    topPadding: 40
                    leftPadding: 20
                    title: assetRow.title
                }

                CardStrip {
                    id: assetList
                    objectName: "assetList"
                    focus: true
                    width: parent.width
                    height: 325 + 24 + 28
                    topMargin: 24
                    bottomMargin: 28
                    sideMargin: 20
                    spacing: 40
                    model: assetRow.rows
                    delegate: FocusScope {
                        id: assetCell
                        required property int index
                        required property string assetId
                        required property string title
                        required property string posterUrl
                        required property real kinopoiskRating
                        required property quenviaRoute route
                        width: 215
                        height: 325

                        AssetVCellButtonView {
                            focus: true
                            assetId: assetCell.assetId
                            title: assetCell.title
                            posterUrl: assetCell.posterUrl
                            kinopoiskRating: assetCell.kinopoiskRating
                            onClicked: root.cardActivated(assetCell.route)
                            onActiveFocusChanged: if (activeFocus) assetList.currentIndex = assetCell.index
                        }
                    }
                }
            }
        }

        AssetRow {
            objectName: "sequelsRow"
            title: "Сиквелы"
            rows: root.sequels
            focus: hasCards && !personsRow.hasCards
        }

        AssetRow {
            objectName: "similarRow"
            title: "Похожие"
            rows: root.similar
            focus: hasCards && !personsRow.hasCards && root.sequels.count === 0
        }
    }
}
