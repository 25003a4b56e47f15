/*
 * Hashes a plan over the fields its equality compares, the trial's end included, so equal plans
 * get equal hashes.
 */
#include "models/SubscriptionQuenviaModel.h"

#include "models/OptionalHash.h"

namespace quenvia {

size_t qHash(const SubscriptionQuenviaModel &model, size_t seed) noexcept
{
    seed = qHashMulti(seed, model.id, model.uri, model.title, model.descriptionText, model.price);
    seed = hashOptional(seed, model.trialDuration);
    seed = hashOptional(seed, model.trialPrice);
    return hashOptional(seed, model.trialEndDate);
}

} // namespace quenvia
