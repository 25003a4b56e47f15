#pragma once
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace quenvia {

// A genre of channels; shared like ChannelModel.
class ChannelGenreModel
{
public:
    QUuid id;
    QString title;
    // The address text of the genre's first picture; none when it has none.
    std::optional<QString> logoURL;

    ChannelGenreModel(QUuid id, QString title, std::optional<QString> logoURL)
        : id(id), title(std::move(title)), logoURL(std::move(logoURL))
    {
    }

    ChannelGenreModel(const ChannelGenreModel &) = delete;
    ChannelGenreModel &operator=(const ChannelGenreModel &) = delete;
};

using ChannelGenreModelPtr = std::shared_ptr<ChannelGenreModel>;

} // namespace quenvia
