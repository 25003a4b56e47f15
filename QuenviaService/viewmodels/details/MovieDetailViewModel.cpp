/*
 * Builds the shared asset page logic for a film.
 */
#include "viewmodels/details/MovieDetailViewModel.h"

namespace quenvia {

MovieDetailViewModel::MovieDetailViewModel(QUuid id, QObject *parent)
    : AssetDetailViewModel(Kind::movie, id, parent)
{
}

} // namespace quenvia
