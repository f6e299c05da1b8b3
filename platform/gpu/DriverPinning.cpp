#include "platform/gpu/DriverPinning.h"

#include <dlfcn.h>
#include <link.h>

namespace platform::gpu {

void keepDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // The program itself has an empty name.
            if (name != nullptr && name[0] != '\0') {
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace platform::gpu

// Read by the leak checker of sanitizer builds: the GL driver's own blocks,
// and those of the system's D-Bus library, which SDL opens on a real display
// (screen saver, input methods) and which keeps a block for the process's life,
// and fontconfig's caches, which the fuzz programs' game keeps to their end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:/dri/\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libdbus-1\n"
           "leak:libfontconfig\n";
}
