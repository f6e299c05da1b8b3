#include "Tarvik/Base/MemoryManager.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/MemoryHeap.h"
#include "platform/system/VirtualMemory.h"

#include <cstdint>
#include <cstring>

constinit Tarvik::MemoryManager gMemoryManager;

namespace Tarvik {

namespace Memory {

// The header of a large block, right before its payload. The last word holds
// the payload size with bit 0 set: the word before a pointer tells a large
// block (bit 0 set) from a used heap block (bit 0 clear). The size is what the
// mapping can carry, which a reused mapping may have more of than was asked.
struct LargeBlock {
    LargeBlock* previous;
    LargeBlock* next;
    std::uint64_t size;
    std::uint32_t check; // ties the header to its address, so a stray pointer is refused
    std::uint32_t sizeWord;
};

static_assert(sizeof(LargeBlock) % 16 == 0, "large payloads must stay 16-byte aligned");

} // namespace Memory

namespace {

using Memory::LargeBlock;

constexpr std::size_t kLargeGranularity = 0x10000;
// Anything larger would wrap in the rounding below; no address space has room for it anyway.
constexpr std::size_t kLargestRequest = (std::size_t{1} << 62);

std::size_t reservationOf(std::uint64_t size)
{
    return (size + sizeof(LargeBlock) + kLargeGranularity - 1) & ~(kLargeGranularity - 1);
}

// Mapping and unmapping memory is a system call, page faults follow, and an
// unmap stops every other thread of the process for a TLB flush: so a few
// released large blocks are kept, up to these sizes, for the next requests.
constexpr std::size_t kLargestKeptReservation = 4 << 20;
constexpr std::size_t kKeptBytesLimit = 16 << 20;

std::uint32_t checkOf(const LargeBlock* block)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block) >> 4) ^
           static_cast<std::uint32_t>(block->size >> 4) ^ 0x4C617267u;
}

// The heap this thread last allocated in, and the manager and generation of
// heaps it belongs to: a heap remembered for a manager since released, or for
// another manager at the same address, never matches.
struct PreferredHeap {
    const MemoryManager* manager;
    std::uint64_t generation;
    char* heap;
};

thread_local PreferredHeap tPreferredHeap{nullptr, 0, nullptr};

std::atomic<std::uint64_t> gLastGeneration{0};

} // namespace

void* MemoryManager::tryAllocateIn(char* heap, std::uint32_t n)
{
    Memory::SpinLock& lock = Memory::lockOf(heap);
    if (!lock.tryLock()) {
        return nullptr;
    }
    void* pointer = Memory::allocateInHeap(heap, n);
    lock.unlock();
    return pointer;
}

void* MemoryManager::allocate(std::size_t size)
{
    if (size > Memory::kLargestHeapRequest) {
        return allocateLarge(size);
    }
    std::uint32_t n = static_cast<std::uint32_t>(size);
    PreferredHeap& preferred = tPreferredHeap;
    std::uint64_t generation = mGeneration.load(std::memory_order_acquire);
    char* own = preferred.manager == this && preferred.generation == generation ? preferred.heap : nullptr;
    if (own) {
        if (void* pointer = tryAllocateIn(own, n)) {
            return pointer;
        }
    }
    // Busy or full: any heap whose lock is free at once, newest first.
    for (char* heap = newestHeap(); heap; heap = Memory::nextHeap(heap)) {
        if (heap != own) {
            if (void* pointer = tryAllocateIn(heap, n)) {
                preferred = {this, generation, heap};
                return pointer;
            }
        }
    }

    // Every heap was full or busy. The new one is served before anyone else can see it.
    char* heap = Memory::createHeap();
    void* pointer = Memory::allocateInHeap(heap, n);
    ASSERT(pointer && "BUG!");
    preferred = {this, addHeap(heap), heap};
    return pointer;
}

std::uint64_t MemoryManager::addHeap(char* heap)
{
    mHeapListLock.lock();
    Memory::setNextHeap(heap, mHeaps.load(std::memory_order_relaxed));
    mHeaps.store(heap, std::memory_order_release);
    std::uint64_t generation = mGeneration.load(std::memory_order_relaxed);
    if (generation == 0) {
        generation = gLastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
        mGeneration.store(generation, std::memory_order_release);
    }
    mHeapListLock.unlock();
    return generation;
}

void MemoryManager::deallocate(void* pointer)
{
    if (!pointer) {
        return;
    }
    if (isLargeBlock(pointer)) {
        deallocateLarge(pointer);
        return;
    }
    char* heap = Memory::heapOf(pointer);
    Memory::SpinLock& lock = Memory::lockOf(heap);
    lock.lock();
    Memory::releaseInHeap(heap, pointer);
    lock.unlock();
}

bool MemoryManager::isLargeBlock(const void* pointer)
{
    return (Memory::sizeWordBefore(pointer) & 1u) != 0;
}

void* MemoryManager::allocateLarge(std::size_t size)
{
    ASSERT(size <= kLargestRequest && "MemoryManager : No Memory!");
    std::uint64_t rounded = (size + 15) & ~std::uint64_t{15};
    std::size_t reservation = reservationOf(rounded);

    mLargeBlockLock.lock();
    LargeBlock* block = takeKeptLargeBlock(reservation);
    if (!block) {
        mLargeBlockLock.unlock();
        block = static_cast<LargeBlock*>(platform::allocateMemory(reservation));
        ASSERT(block && "MemoryManager : No Memory!");
        block->size = reservation - sizeof(LargeBlock);
        mLargeBlockLock.lock();
    }
    block->check = checkOf(block);
    block->sizeWord = static_cast<std::uint32_t>(block->size) | 1u;
    if (mLargeBlocks) {
        block->next = mLargeBlocks;
        block->previous = mLargeBlocks->previous;
        mLargeBlocks->previous->next = block;
        mLargeBlocks->previous = block;
    } else {
        block->next = block;
        block->previous = block;
    }
    mLargeBlocks = block;
    mLargeBlockLock.unlock();
    return block + 1;
}

void MemoryManager::deallocateLarge(void* pointer)
{
    LargeBlock* block = static_cast<LargeBlock*>(pointer) - 1;
    ASSERT(block->check == checkOf(block) && "MemoryManager : Deallocation failed! The pointer must be invalid.");
    std::size_t reservation = reservationOf(block->size);
    mLargeBlockLock.lock();
    if (block->next == block) {
        mLargeBlocks = nullptr;
    } else {
        block->previous->next = block->next;
        block->next->previous = block->previous;
        mLargeBlocks = block->previous;
    }
    block->check = 0; // released: a second release is refused
    bool kept = keepLargeBlock(block, reservation);
    mLargeBlockLock.unlock();
    if (!kept) {
        bool released = platform::releaseAddressSpace(block, reservation);
        ASSERT(released && "MemoryManager : Deallocation failed! The pointer must be invalid.");
    }
}

// Both with the large-block lock held. A kept mapping serves a request that
// needs at least half of it, the smallest such first.
LargeBlock* MemoryManager::takeKeptLargeBlock(std::size_t reservation)
{
    int best = -1;
    std::size_t bestReservation = 0;
    for (int i = 0; i < kKeptLargeBlockCount; ++i) {
        if (LargeBlock* kept = mKeptLargeBlocks[i]) {
            std::size_t size = reservationOf(kept->size);
            if (size >= reservation && size / 2 <= reservation && (best < 0 || size < bestReservation)) {
                best = i;
                bestReservation = size;
            }
        }
    }
    if (best < 0) {
        return nullptr;
    }
    LargeBlock* block = mKeptLargeBlocks[best];
    mKeptLargeBlocks[best] = nullptr;
    mKeptLargeBytes -= bestReservation;
    return block;
}

bool MemoryManager::keepLargeBlock(LargeBlock* block, std::size_t reservation)
{
    if (reservation > kLargestKeptReservation || mKeptLargeBytes + reservation > kKeptBytesLimit) {
        return false;
    }
    for (LargeBlock*& slot : mKeptLargeBlocks) {
        if (!slot) {
            slot = block;
            mKeptLargeBytes += reservation;
            return true;
        }
    }
    return false;
}

int MemoryManager::heapCount() const
{
    int count = 0;
    for (char* heap = newestHeap(); heap; heap = Memory::nextHeap(heap)) {
        ++count;
    }
    return count;
}

const char* MemoryManager::check()
{
    for (char* heap = newestHeap(); heap; heap = Memory::nextHeap(heap)) {
        Memory::SpinLock& lock = Memory::lockOf(heap);
        lock.lock();
        const char* problem = Memory::checkHeap(heap, nullptr);
        lock.unlock();
        if (problem) {
            return problem;
        }
    }

    const char* problem = nullptr;
    mLargeBlockLock.lock();
    if (LargeBlock* head = mLargeBlocks) {
        LargeBlock* block = head;
        do {
            if (block->next->previous != block) {
                problem = "large-block ring links do not agree";
            } else if ((block->sizeWord & 1u) == 0 || block->size % 16 != 0) {
                problem = "large-block header is damaged";
            }
            block = block->next;
        } while (!problem && block != head);
    }
    mLargeBlockLock.unlock();
    return problem;
}

void MemoryManager::releaseAll()
{
    while (mLargeBlocks) {
        deallocateLarge(mLargeBlocks + 1);
    }
    for (LargeBlock*& kept : mKeptLargeBlocks) {
        if (kept) {
            platform::releaseAddressSpace(kept, reservationOf(kept->size));
            kept = nullptr;
        }
    }
    mKeptLargeBytes = 0;
    char* heap = mHeaps.exchange(nullptr);
    // Threads that remember one of these heaps no longer match.
    mGeneration.store(0, std::memory_order_release);
    while (heap) {
        char* next = Memory::nextHeap(heap);
        Memory::releaseHeap(heap);
        heap = next;
    }
}

} // namespace Tarvik
