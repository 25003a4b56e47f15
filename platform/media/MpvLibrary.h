#pragma once

namespace quenvia {

// libmpv and the couple of hundred libraries under it are loaded on first use, not at the start of
// the process: the app links against the functions defined beside this, which load the library the
// first time one is called (or when preload() is called) and forward to it. Without the library
// mpv_create() gives no handle (the engine then reports that the player could not start).
class MpvLibrary
{
public:
    // Loads it now on a thread of its own, so that a first play does not wait for it.
    static void preload();
    // Loads it if not done yet (blocking); whether it is there.
    static bool load();
};

} // namespace quenvia
