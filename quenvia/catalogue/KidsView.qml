pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The tab "Детям": the section "kids".
SectionTabView {
    viewModel: KidsViewModel {}
}
