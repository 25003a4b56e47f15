/*
 * Stores one programme's values exactly as the caller passes them.
 */
#include "models/EpgModel.h"

namespace quenvia {

// minutesRemaining is not derived from endDate here, so the caller must compute it from the same
// end time.
EpgModel::EpgModel(qint64 programId, QString title, std::optional<ImageModel> logo, QDateTime startDate,
                   QDateTime endDate, qint64 minutesRemaining, QUuid channelId, std::optional<QString> description,
                   bool isLive)
    : programId(programId), title(std::move(title)), logo(std::move(logo)), startDate(std::move(startDate)),
      endDate(std::move(endDate)), minutesRemaining(minutesRemaining), channelId(channelId),
      description(std::move(description)), isLive(isLive)
{
}

} // namespace quenvia
