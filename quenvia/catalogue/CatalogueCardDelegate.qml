pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// One entry of a card row: the card component its kind calls for, built from
// the entry's roles (CardListModel). The card inside takes the focus; selecting
// it hands on the entry's route (`activated`).
FocusScope {
    id: root

    required property int index
    required property int kind
    required property string cardKey
    required property string assetId
    required property string title
    required property string subTitle
    required property string posterUrl
    required property real kinopoiskRating
    required property real duration
    required property real bookmarkPosition
    required property string uri
    required property string personId
    required property string fullName
    required property string photoUrl
    required property quenviaRoute route

    // The card component on show; made once, as an entry keeps its kind.
    property Item item: null
    // The focusable card (the person card's inner card).
    readonly property Item card: item && root.kind === CardKind.Person ? (item as PersonVCellButtonView).card : item

    signal activated(route: quenviaRoute)

    // The card keeps its own size: the delegate takes it.
    width: item ? item.width : 0
    height: item ? item.height : 0

    function componentFor(kind: int): Component {
        switch (kind) {
        case CardKind.Banner: return bannerComponent
        case CardKind.ContinueWatching: return continueComponent
        case CardKind.Collection: return collectionComponent
        case CardKind.SeeAll: return seeAllComponent
        case CardKind.Person: return personComponent
        default: return posterComponent
        }
    }

    Component.onCompleted: root.item = root.componentFor(root.kind).createObject(root)

    Component {
        id: posterComponent
        AssetVCellButtonView {
            focus: true
            assetId: root.assetId
            title: root.title
            posterUrl: root.posterUrl
            kinopoiskRating: root.kinopoiskRating
            onClicked: root.activated(root.route)
        }
    }

    Component {
        id: bannerComponent
        AssetHCellView {
            focus: true
            assetId: root.assetId
            title: root.title
            posterUrl: root.posterUrl
            kinopoiskRating: root.kinopoiskRating
            onClicked: root.activated(root.route)
        }
    }

    Component {
        id: continueComponent
        AssetContinueCellView {
            focus: true
            assetId: root.assetId
            title: root.title
            subTitle: root.subTitle
            posterUrl: root.posterUrl
            duration: root.duration
            bookmarkPosition: root.bookmarkPosition
            onClicked: root.activated(root.route)
        }
    }

    Component {
        id: collectionComponent
        AssetCollectionCell {
            focus: true
            uri: root.uri
            title: root.title
            onClicked: root.activated(root.route)
        }
    }

    Component {
        id: seeAllComponent
        MainSectionItemsetVCellView {
            objectName: "seeAllTile"
            focus: true
            uri: root.uri
            title: root.title
            onClicked: root.activated(root.route)
        }
    }

    Component {
        id: personComponent
        PersonVCellButtonView {
            focus: true
            personId: root.personId
            fullName: root.fullName
            photoUrl: root.photoUrl
            onClicked: root.activated(root.route)
        }
    }
}
