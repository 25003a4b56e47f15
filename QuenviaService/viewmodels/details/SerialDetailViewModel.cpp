#include "viewmodels/details/SerialDetailViewModel.h"

namespace quenvia {

SerialDetailViewModel::SerialDetailViewModel(QUuid id, QObject *parent)
    : AssetDetailViewModel(Kind::serial, id, parent)
{
}

} // namespace quenvia
