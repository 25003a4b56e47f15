#include "platform/media/MpvCore.h"

#include <mpv/client.h>

namespace quenvia {

MpvCore::~MpvCore()
{
    mpv_terminate_destroy(m_handle);
}

} // namespace quenvia
