#pragma once

#include "Tarvik/Base/MemorySpinLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Tarvik {

namespace Memory {
struct LargeBlock;
} // namespace Memory

// The program's one allocator, behind the global operators new and delete.
// Requests up to 0x20000 bytes come from 16 MiB heaps, each under its own spin
// lock, and an allocating thread passes over a heap another thread holds. A
// thread first tries the heap it last allocated in, so that threads keep to
// heaps of their own and rarely meet on a lock;
// larger requests get a block of their own from virtual memory, and a few
// released ones stay mapped for the next large requests. Large blocks are
// kept in shards, each under its own lock, and a thread keeps to one shard,
// so that threads streaming large buffers do not meet on one lock. Nothing
// fails quietly: a request that cannot be met stops the program.
//
// With TARVIK_HEAPS_TO_MALLOC the global operators use malloc and free instead,
// so that sanitizers see every block; the manager itself still works as ever.
class MemoryManager {
public:
    constexpr MemoryManager() : mHeaps(nullptr), mGeneration(0), mLargeShards{} {}
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // At least size bytes, 16-byte aligned; never null.
    void* allocate(std::size_t size);
    // Null is ignored.
    void deallocate(void* pointer);

    // Checks every heap and the large-block rings, each under its lock. Null
    // when sound, else a description of the damage.
    const char* check();
    int heapCount() const;
    // The newest heap (the head of the list), or null.
    char* newestHeap() const { return mHeaps.load(std::memory_order_acquire); }
    static bool isLargeBlock(const void* pointer);

    // Gives every heap and large block back to the operating system, for a
    // manager that nothing will use again. The global one is never torn down.
    void releaseAll();

private:
    // The large blocks in use of the threads that allocate from one shard, in
    // a ring, and released ones kept mapped for reuse; under the shard's lock.
    // A shard fills a cache line of its own, so that threads of different
    // shards do not share one.
    static constexpr int kLargeShardCount = 8;
    static constexpr int kKeptLargeBlockCount = 8;
    struct alignas(64) LargeShard {
        Memory::LargeBlock* blocks = nullptr;
        Memory::LargeBlock* kept[kKeptLargeBlockCount] = {};
        std::size_t keptBytes = 0;
        Memory::SpinLock lock;
    };

    void* allocateLarge(std::size_t size);
    void deallocateLarge(void* pointer);
    Memory::LargeBlock* takeKeptLargeBlock(LargeShard& shard, std::size_t reservation);
    bool keepLargeBlock(LargeShard& shard, Memory::LargeBlock* block, std::size_t reservation);
    // Allocation in one heap if its lock is free at once; null when it is
    // busy or cannot serve the request.
    static void* tryAllocateIn(char* heap, std::uint32_t n);
    // Makes the heap the head of the list; the generation it belongs to.
    std::uint64_t addHeap(char* heap);

    // Heaps are only ever added at the head, complete and linked, so the list
    // is walked without its lock.
    std::atomic<char*> mHeaps;
    // Names this manager's current set of heaps for the threads that remember
    // one of them (0 while it has none); a new one after releaseAll.
    std::atomic<std::uint64_t> mGeneration;
    Memory::SpinLock mHeapListLock;
    LargeShard mLargeShards[kLargeShardCount];
};

} // namespace Tarvik

// Constant-initialised, so it works before any constructor of the program runs
// and stays until the process ends.
extern Tarvik::MemoryManager gMemoryManager;
