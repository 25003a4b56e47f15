pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The tab "Фильмы": the section "movies".
SectionTabView {
    viewModel: MoviesViewModel {}
}
