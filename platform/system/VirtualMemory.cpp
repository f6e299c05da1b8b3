/*
 * Wraps anonymous private mappings, turning the failures of mmap, mprotect and munmap into null or
 * false.
 */
#include "platform/system/VirtualMemory.h"

#include <sys/mman.h>

namespace platform {

void* reserveAddressSpace(std::size_t length)
{
    // PROT_NONE makes any access fault until commitMemory opens the pages.
    void* address = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

void* commitMemory(void* address, std::size_t length)
{
    // The address must lie on a page boundary, or mprotect fails.
    return mprotect(address, length, PROT_READ | PROT_WRITE) == 0 ? address : nullptr;
}

void* allocateMemory(std::size_t length)
{
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

bool releaseAddressSpace(void* address, std::size_t length)
{
    return munmap(address, length) == 0;
}

} // namespace platform
