#pragma once
#include "dto/asset/BookmarkDto.h"
#include "models/SeasonModel.h"
#include "viewmodels/common/SeasonRowModel.h"
#include "viewmodels/common/ViewModelState.h"
#include "viewmodels/common/QuenviaRoute.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoroTask>

#include <map>
#include <optional>
#include <vector>

namespace quenvia {

// The seasons screen's state: the seasons the series page handed over, with the resume
// positions of the series' bookmarks written into their episodes. The bookmarks are fetched
// again every time the screen is shown again, and once a player's leaving save of one of its
// episodes has its answer, so a return from the player shows fresh marks.
class SeasonViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(quenvia::SeasonRowModel *seasons READ seasons CONSTANT)
    // Where the focus starts: the newest bookmarked episode, else the first episode there is.
    Q_PROPERTY(int currentSeasonIndex READ currentSeasonIndex NOTIFY stateChanged)
    Q_PROPERTY(int currentEpisodeIndex READ currentEpisodeIndex NOTIFY stateChanged)

public:
    explicit SeasonViewModel(QObject *parent = nullptr) : SeasonViewModel(QUuid(), {}, parent) {}
    SeasonViewModel(QUuid serialId, std::vector<SeasonModel> seasons, QObject *parent = nullptr);

    // The series and the seasons the series page handed over; before the first appearance.
    void setSource(QUuid serialId, std::vector<SeasonModel> seasons);
    // The same from a `seasonsView` route; another route leaves the source as it was.
    Q_INVOKABLE void setRoute(const quenvia::QuenviaRoute &route);
    SeasonRowModel *seasons() const { return m_rows; }
    int currentSeasonIndex() const { return m_current.first; }
    int currentEpisodeIndex() const { return m_current.second; }

    // The (season, episode) places of the focus start; (0, 0) without episodes.
    static std::pair<int, int> currentEpisode(const std::vector<SeasonModel> &seasons,
                                              const std::map<QUuid, BookmarkDto> &bookmarks);

    const ViewModelState<std::vector<SeasonModel>> &state() const { return m_state; }
    ViewModelStatus::Status status() const { return m_state.status(); }
    const std::optional<std::map<QUuid, BookmarkDto>> &bookmarksDict() const { return m_bookmarks; }

    // The screen became the visible top page: the first time it loads; later it fetches the
    // bookmarks again and keeps the seasons on screen meanwhile.
    Q_INVOKABLE void appear();
    void loadSeasons(QUuid serialId, std::vector<SeasonModel> seasons);

    // The seasons with each bookmarked episode's position set to its bookmark's.
    static std::vector<SeasonModel> withBookmarks(std::vector<SeasonModel> seasons,
                                                  const std::map<QUuid, BookmarkDto> &bookmarks);
    static bool hasEpisodes(const std::vector<SeasonModel> &seasons);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(ViewModelState<std::vector<SeasonModel>> state);
    bool holdsEpisode(QUuid assetId) const;
    static QCoro::Task<void> runLoad(QPointer<SeasonViewModel> self, quint64 generation, QUuid serialId,
                                     std::vector<SeasonModel> seasons);

    QUuid m_serialId;
    std::vector<SeasonModel> m_seasons;
    SeasonRowModel *m_rows;
    std::pair<int, int> m_current{0, 0};
    ViewModelState<std::vector<SeasonModel>> m_state;
    std::optional<std::map<QUuid, BookmarkDto>> m_bookmarks;
    quint64 m_generation = 0;
};

} // namespace quenvia
