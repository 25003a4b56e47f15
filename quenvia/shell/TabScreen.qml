pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The screen of one tab, built afresh when its tab is selected.
ComponentView {
    id: root

    required property ContentController controller
    readonly property int tab: controller.selection

    // The tab screens by tab; each is a placeholder until its screen lands.
    function screenName(tab: int): string {
        switch (tab) {
        case TabSelection.Home: return "HomeView"
        case TabSelection.Movies: return "MoviesView"
        case TabSelection.Serials: return "SerialsView"
        case TabSelection.Tv: return "TVView"
        case TabSelection.Kids: return "KidsView"
        case TabSelection.My: return "MyView"
        default: return "SearchView"
        }
    }

    sourceComponent: root.tab === TabSelection.Tv ? tvComponent : placeholderComponent

    Component {
        id: tvComponent
        TVView {}
    }

    Component {
        id: placeholderComponent
        PlaceholderPage {
            screenName: root.screenName(root.tab)
        }
    }
}
