/*
 * Registers the subscription classes with QML from outside, so their own headers need no QML
 * macros.
 */
#pragma once
#include "viewmodels/subscriptions/SubscriptionPlanListModel.h"
#include "viewmodels/subscriptions/SubscriptionsAppleViewModel.h"
#include "viewmodels/subscriptions/SubscriptionsViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace quenvia::qml {

// The subscription screen's view models, for QML.
struct SubscriptionsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(quenvia::SubscriptionsViewModel)
    QML_NAMED_ELEMENT(SubscriptionsViewModel)
};

struct SubscriptionsAppleViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(quenvia::SubscriptionsAppleViewModel)
    QML_NAMED_ELEMENT(SubscriptionsAppleViewModel)
};

// Anonymous: QML cannot name or create this type, but can use the properties of an instance that
// it is handed.
struct SubscriptionPlanListModelForeign
{
    Q_GADGET
    QML_FOREIGN(quenvia::SubscriptionPlanListModel)
    QML_ANONYMOUS
};

} // namespace quenvia::qml
