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

// The options below are read by the sanitizer runtime of sanitizer builds
// alone; elsewhere the product defines no function of the runtime's.
#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TARVIK_ADDRESS_SANITIZER)

// Read by AddressSanitizer at start-up, before the environment's options.
// The GL driver's libraries are loaded with the context and keep
// thread-local storage of their own, which glibc allocates with malloc on a
// thread's first use. This compiler's sanitizer runtime notes each such block
// to scan at the leak check, and guesses its bounds from a header that glibc
// wrote before 2.25 and no longer writes: a block that happens to start 16
// bytes into a page has the allocator's own chunk header read as its start
// and size (the verbose log's "DTLS 12 at 0x1f4e-0x1800003050"), and the scan
// of that range crashes the leak checker ("Tracer caught signal 11") after
// every test has passed. Where the block lands depends on everything the
// process allocated before, so one machine crashes every run and another
// never. Every other block it notes with no size at all, so the notes scan
// nothing; without them the blocks are still found through the heap, as any
// other block is.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// Read by the leak checker of sanitizer builds: the GL driver's own blocks,
// and those of the system's D-Bus library, which SDL opens on a real display
// (screen saver, input methods) and which keeps a block for the process's life,
// and fontconfig's caches, which the fuzz programs' game keeps to their end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:/dri/\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libdbus-1\n"
           "leak:libfontconfig\n";
}

#endif
