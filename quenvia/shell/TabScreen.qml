import QtQuick
import Quenvia

// The screen of one tab, built afresh when its tab is selected.
Loader {
    id: root

    required property ContentController controller
    readonly property int tab: controller.selection

    // The tab screens by tab; each is a placeholder until its screen lands.
    function screenName(tab: int): string {
        switch (tab) {
        case ContentController.Home: return "HomeView"
        case ContentController.Movies: return "MoviesView"
        case ContentController.Serials: return "SerialsView"
        case ContentController.Tv: return "TVView"
        case ContentController.Kids: return "KidsView"
        case ContentController.My: return "MyView"
        default: return "SearchView"
        }
    }

    sourceComponent: PlaceholderPage {
        screenName: root.screenName(root.tab)
    }
}
