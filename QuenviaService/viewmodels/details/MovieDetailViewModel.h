#pragma once
#include "viewmodels/details/AssetDetailViewModel.h"

namespace quenvia {

// The film page's state: one film with its persons, sequels, similar titles and favourite flag.
class MovieDetailViewModel : public quenvia::AssetDetailViewModel
{
    Q_OBJECT
public:
    explicit MovieDetailViewModel(QObject *parent = nullptr) : MovieDetailViewModel(QUuid(), parent) {}
    explicit MovieDetailViewModel(QUuid id, QObject *parent = nullptr);

    QUuid id() const { return m_id; }
    // Loads the film; the token is refreshed first when asked.
    void loadMovie(QUuid id, bool refreshToken) { load(id, refreshToken); }
};

} // namespace quenvia
