// Sanitizer builds only. GL drivers and Qt plugins are unloaded at exit before the leak check runs: the
// memory their globals still point to then looks leaked, and its stacks end in "<unknown module>". Keeping
// every library loaded lets the check see those globals and name the module of whatever it reports.
#include <dlfcn.h>

extern "C" int dlclose(void *) noexcept
{
    return 0;
}
