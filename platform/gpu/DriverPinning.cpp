#include "platform/gpu/DriverPinning.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace platform::gpu {

void keepDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr && (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "libEGL") != nullptr ||
                                    std::strstr(name, "libGL") != nullptr || std::strstr(name, "libgallium") != nullptr)) {
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace platform::gpu

// Read by the leak checker of sanitizer builds; the driver's own blocks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:/dri/\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n";
}
