#pragma once
#include "services/AppServices.h"
#include "viewmodels/player/TVPlayerViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia {

// The live player as the screen creates it: on the app's own engine.
class AppTVPlayerViewModel : public quenvia::TVPlayerViewModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TVPlayerViewModel)

public:
    explicit AppTVPlayerViewModel(QObject *parent = nullptr)
        : TVPlayerViewModel(AppServices::current().createEngine(nullptr), TVPlayerCalls::from(AppServices::current()),
                            parent)
    {
    }
};

} // namespace quenvia
