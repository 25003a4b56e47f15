/*
 * Hashes a plan over the same fields its equality compares, so equal plans hash equal.
 */
#include "models/SubscriptionAppleModel.h"

#include "models/OptionalHash.h"

namespace quenvia {

size_t qHash(const SubscriptionAppleModel &model, size_t seed) noexcept
{
    seed = qHashMulti(seed, model.id, model.uri, model.title, model.descriptionText, model.price);
    // Each result seeds the next step.
    seed = hashOptional(seed, model.trialDuration);
    return hashOptional(seed, model.trialPrice);
}

} // namespace quenvia
