#pragma once
// The search screen's view model as QML sees it.
#include "viewmodels/search/SearchViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

struct SearchViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::SearchViewModel)
    QML_NAMED_ELEMENT(SearchViewModel)
};

} // namespace quenvia::qml
