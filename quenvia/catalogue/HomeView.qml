pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The tab "Главная": the section "main".
SectionTabView {
    viewModel: HomeViewModel {}
}
