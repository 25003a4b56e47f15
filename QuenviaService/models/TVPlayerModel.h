/*
 * Holds a live channel's values for a player; a default one is zero, empty, false or absent
 * throughout.
 */
#pragma once
#include <QDateTime>
#include <QString>

#include <optional>

namespace quenvia {

// A live channel in a player.
struct TVPlayerModel
{
    qint64 id = 0;
    QString title;
    QString logoURL;
    qint64 tunerPosition = 0;
    std::optional<QString> description;
    QString streamURL;
    bool isDVR = false;
    // Start and end are independent: either can be absent alone.
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    bool isFavorite = false;
    qint64 programID = 0;
};

} // namespace quenvia
