// The global allocation and release operators of every program built on the
// engine. This file is linked into each executable directly: a static library
// member would only be pulled in by a reference, and nothing names these.
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/MemoryManager.h"

#include <cstdlib>
#include <new>

namespace {

// TARVIK_OPERATORS_ON_ENGINE_HEAPS builds the release routing inside a build
// that otherwise routes to malloc, for the test program that runs through it.
#if TARVIK_HEAPS_TO_MALLOC && !TARVIK_OPERATORS_ON_ENGINE_HEAPS
// Sanitizers and valgrind follow malloc and free, not our heaps.
void* obtain(std::size_t size)
{
    void* pointer = std::malloc(size != 0 ? size : 1);
    ASSERT(pointer && "MemoryManager : No Memory!");
    return pointer;
}

void give(void* pointer) noexcept
{
    std::free(pointer);
}
#else
void* obtain(std::size_t size)
{
    return gMemoryManager.allocate(size);
}

void give(void* pointer) noexcept
{
    gMemoryManager.deallocate(pointer);
}
#endif

} // namespace

void* operator new(std::size_t size)
{
    return obtain(size);
}

void* operator new[](std::size_t size)
{
    return obtain(size);
}

// An allocation that cannot be met stops the program, so these never give null either.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return obtain(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return obtain(size);
}

void operator delete(void* pointer) noexcept
{
    give(pointer);
}

void operator delete[](void* pointer) noexcept
{
    give(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    give(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    give(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    give(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    give(pointer);
}
