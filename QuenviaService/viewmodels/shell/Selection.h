#pragma once
#include <QObject>

namespace quenvia {

namespace TabSelection {
Q_NAMESPACE

// The tabs of the content root, in tab order; QML reads them as TabSelection.Home, ….
enum class Selection { Home, Movies, Serials, Tv, Kids, My, Search };
Q_ENUM_NS(Selection)

} // namespace TabSelection

using Selection = TabSelection::Selection;

} // namespace quenvia
