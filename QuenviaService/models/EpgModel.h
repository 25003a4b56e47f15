#pragma once
#include "models/ImageModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quenvia {

// One programme of the guide, as the channel cards and the live player show it.
struct EpgModel
{
    qint64 programId = 0;
    QString title;
    std::optional<ImageModel> logo;
    QDateTime startDate;
    QDateTime endDate;
    // Whole minutes from the moment the model was built to endDate (negative once it has ended);
    // fixed then, not recomputed.
    qint64 minutesRemaining = 0;
    QUuid channelId;
    std::optional<QString> description;
    bool isLive = false;

    EpgModel(qint64 programId, QString title, std::optional<ImageModel> logo, QDateTime startDate,
             QDateTime endDate, qint64 minutesRemaining, QUuid channelId, std::optional<QString> description,
             bool isLive);
};

} // namespace quenvia
