#pragma once
#include "viewmodels/details/AssetDetailViewModel.h"
#include "viewmodels/common/QuenviaRoute.h"

namespace quenvia {

// The series page's state: one series with its seasons and episodes, the episode its play
// button starts, its persons, sequels, similar titles and favourite flag.
class SerialDetailViewModel : public quenvia::AssetDetailViewModel
{
    Q_OBJECT
public:
    explicit SerialDetailViewModel(QObject *parent = nullptr) : SerialDetailViewModel(QUuid(), parent) {}
    explicit SerialDetailViewModel(QUuid id, QObject *parent = nullptr);

    QUuid id() const { return m_id; }
    // Loads the series and chooses its episode to play; the token is refreshed first when asked.
    void loadSerial(QUuid id, bool refreshToken) { load(id, refreshToken); }
    // "Выбрать сезон": the seasons screen with the loaded series' id, title, backdrop and seasons.
    Q_INVOKABLE quenvia::QuenviaRoute seasonsRoute() const;
};

} // namespace quenvia
