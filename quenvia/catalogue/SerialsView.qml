pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The tab "Сериалы": the section "serials".
SectionTabView {
    viewModel: SerialsViewModel {}
}
