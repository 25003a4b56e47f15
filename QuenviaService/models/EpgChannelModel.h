/*
 * Holds plain values for one guide row, moved in by a constructor that also rules out building a
 * row without them.
 */
#pragma once
#include <QString>

#include <optional>

namespace quenvia {

// A channel row of a programme guide.
struct EpgChannelModel
{
    qint64 id = 0;
    QString title;
    std::optional<QString> logoURL;
    QString streamURL;
    bool hasTimeShift = false;
    // Not a constructor argument: a new row starts unselected.
    bool isSelected = false;

    EpgChannelModel(qint64 id, QString title, std::optional<QString> logoURL, QString streamURL, bool hasTimeShift)
        : id(id), title(std::move(title)), logoURL(std::move(logoURL)), streamURL(std::move(streamURL)),
          hasTimeShift(hasTimeShift)
    {
    }
};

} // namespace quenvia
