#pragma once

namespace quenvia {

// Mesa maps the files of its shader disk cache into memory: on a cache folder that cannot back
// them (a full disk, a tiny tmpfs) the render thread dies of SIGBUS at the first frame. Before the
// first window, this turns the driver's disk cache off when the folder it would use has too little
// room, and says so in the log; a cache the user turned off or on stays as set.
void turnOffShaderDiskCacheWithoutRoom();

} // namespace quenvia
