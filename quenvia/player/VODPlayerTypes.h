/*
 * Registers three classes with QML through empty gadgets, keeping the registration apart from the
 * class definitions. QML can create the view model itself, but not the two list models.
 */
#pragma once
#include "viewmodels/player/EpisodeCardsModel.h"
#include "viewmodels/player/EpisodeSeasonsModel.h"
#include "viewmodels/player/VODPlayerViewModel.h"

#include <QtQml/qqmlregistration.h>

// The on-demand player's view model types as QML sees them.
namespace quenvia::qml {

struct VODPlayerViewModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::VODPlayerViewModel)
    QML_NAMED_ELEMENT(VODPlayerViewModel)
};

// QML can use this type for properties; trying to create one fails with the string below.
struct EpisodeSeasonsModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::EpisodeSeasonsModel)
    QML_NAMED_ELEMENT(EpisodeSeasonsModel)
    QML_UNCREATABLE("the view model's seasons")
};

struct EpisodeCardsModelType
{
    Q_GADGET
    QML_FOREIGN(quenvia::EpisodeCardsModel)
    QML_NAMED_ELEMENT(EpisodeCardsModel)
    QML_UNCREATABLE("a season's episodes")
};

} // namespace quenvia::qml
