// The leak check at exit in a program that makes GL contexts, over a loaded
// library's thread-local block that starts 16 bytes into a page: where this
// compiler's sanitizer runtime, unless told not to note such blocks
// (DriverPinning.cpp), reads the allocator's chunk header as the block's
// bounds and crashes scanning them. The GL driver's blocks land there or not
// by the process's whole history of allocations; here the block is put there
// on purpose, so that every machine sees the case. The test fails when the
// program does not exit cleanly.
#include "platform/gpu/DriverPinning.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What ctest counts as skipped: the allocator did not hand out its chunks in
// the order this program relies on, so the block could not be placed.
constexpr int kSkipped = 77;

} // namespace

int main()
{
    // Links the options that come with the GL context's code.
    platform::gpu::keepDriverLoaded();
    void* module = dlopen(TLS_MODULE, RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto block = reinterpret_cast<char* (*)()>(dlsym(module, "tlsModuleBlock"));
    if (block == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    // The block is allocated with malloc at its first use, from the chunks of
    // its size: those are taken one after the other up to the one before a
    // chunk that starts 16 bytes into a page, which is the block's then.
    std::vector<void*> taken;
    taken.reserve(1 << 18);
    std::uintptr_t previous = 0;
    while (taken.size() < taken.capacity()) {
        void* chunk = std::malloc(24);
        taken.push_back(chunk);
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(chunk);
        if (previous != 0 && at > previous && (at + (at - previous)) % 4096 == 16) {
            break;
        }
        previous = at;
    }
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block());
    for (void* chunk : taken) {
        std::free(chunk);
    }
    if (at % 4096 != 16) {
        std::printf("the block starts %u bytes into its page; not the case this program checks\n",
                    static_cast<unsigned>(at % 4096));
        return kSkipped;
    }
    std::printf("the block starts 16 bytes into its page; the leak check runs at exit\n");
    return 0;
}
