#include "platform/media/MpvCore.h"

#include <mpv/client.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quenvia {

MpvCore::~MpvCore()
{
    mpv_terminate_destroy(m_handle);
#ifdef __GLIBC__
    // The decoder's threads have ended, and what they freed stays in the allocator's arenas: tens of MiB
    // a playback that the app would otherwise keep for good. Handed back to the system here.
    malloc_trim(0);
#endif
}

} // namespace quenvia
