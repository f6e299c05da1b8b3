// The leak check at exit in a program that makes GL contexts, over a loaded
// library's thread-local block that starts 16 bytes into a page: where this
// compiler's sanitizer runtime, unless told not to note such blocks
// (DriverPinning.cpp), reads the allocator's chunk header as the block's
// bounds and crashes scanning them. The GL driver's blocks land there or not
// by the process's whole history of allocations; here the block is put there
// on purpose, so that every machine sees the case. The test fails when the
// block cannot be put there, and when the program does not exit cleanly.
#include "platform/gpu/DriverPinning.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The sanitizer's quarantine holds a freed chunk back for megabytes of
// frees; without it, the allocator hands the chunk freed last out again at
// once.
constexpr char kNoQuarantine[] = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";

} // namespace

int main(int, char** argv)
{
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string own = options != nullptr ? options : "";
    if (own.find(kNoQuarantine) == std::string::npos) {
        own += std::string(own.empty() ? "" : ":") + kNoQuarantine;
        setenv("ASAN_OPTIONS", own.c_str(), 1);
        execv("/proc/self/exe", argv);
        std::perror("the program cannot start itself again");
        return 1;
    }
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
    // its size: those are taken until one starts 16 bytes into a page, which,
    // given back, is the block's.
    std::vector<void*> taken;
    taken.reserve(1 << 18);
    void* chosen = nullptr;
    while (chosen == nullptr && taken.size() < taken.capacity()) {
        void* chunk = std::malloc(24);
        if (reinterpret_cast<std::uintptr_t>(chunk) % 4096 == 16) {
            chosen = chunk;
        } else {
            taken.push_back(chunk);
        }
    }
    std::free(chosen);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block());
    for (void* chunk : taken) {
        std::free(chunk);
    }
    if (at % 4096 != 16) {
        std::fprintf(stderr, "the block starts %u bytes into its page, not 16: the case is not checked\n",
                     static_cast<unsigned>(at % 4096));
        return 1;
    }
    std::printf("the block starts 16 bytes into its page; the leak check runs at exit\n");
    return 0;
}
