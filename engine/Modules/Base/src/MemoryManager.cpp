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
    std::uint32_t shard; // whose ring holds it, and whose cache a release refills
    std::uint32_t unused[3];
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
// released large blocks are kept, up to these sizes in each shard, for the
// next requests.
constexpr std::size_t kLargestKeptReservation = 4 << 20;
constexpr std::size_t kKeptBytesLimit = 4 << 20;

std::uint32_t checkOf(const LargeBlock* block)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block) >> 4) ^
           static_cast<std::uint32_t>(block->size >> 4) ^ block->shard ^ 0x4C617267u;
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

// A thread claims a shard no other living thread holds when it first
// allocates a large block, and gives the claim back when it ends, so that
// threads made and ended over and over (worker pools, benchmarks) keep
// finding shards of their own. When every shard is claimed, threads share
// them in turn; the claim only spreads the threads, the shard's lock keeps
// it sound either way.
std::atomic<std::uint32_t> gClaimedLargeShards{0};
std::atomic<std::uint32_t> gNextSharedLargeShard{0};

struct LargeShardClaim {
    std::uint32_t index = ~0u;
    bool claimed = false;

    ~LargeShardClaim()
    {
        if (claimed) {
            gClaimedLargeShards.fetch_and(~(1u << index), std::memory_order_relaxed);
        }
    }
};

thread_local LargeShardClaim tLargeShard;

std::uint32_t largeShardOfThisThread(std::uint32_t shardCount)
{
    LargeShardClaim& claim = tLargeShard;
    if (claim.index != ~0u) {
        return claim.index;
    }
    std::uint32_t all = (1u << shardCount) - 1;
    std::uint32_t bits = gClaimedLargeShards.load(std::memory_order_relaxed);
    while ((bits & all) != all) {
        std::uint32_t index = static_cast<std::uint32_t>(__builtin_ctz(~bits & all));
        if (gClaimedLargeShards.compare_exchange_weak(bits, bits | (1u << index), std::memory_order_relaxed)) {
            claim.index = index;
            claim.claimed = true;
            return index;
        }
    }
    claim.index = gNextSharedLargeShard.fetch_add(1, std::memory_order_relaxed) % shardCount;
    return claim.index;
}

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
    std::uint32_t index = largeShardOfThisThread(kLargeShardCount);
    LargeShard& shard = mLargeShards[index];

    shard.lock.lock();
    LargeBlock* block = takeKeptLargeBlock(shard, reservation);
    if (!block) {
        shard.lock.unlock();
        block = static_cast<LargeBlock*>(platform::allocateMemory(reservation));
        ASSERT(block && "MemoryManager : No Memory!");
        block->size = reservation - sizeof(LargeBlock);
        shard.lock.lock();
    }
    block->shard = index;
    block->check = checkOf(block);
    block->sizeWord = static_cast<std::uint32_t>(block->size) | 1u;
    if (shard.blocks) {
        block->next = shard.blocks;
        block->previous = shard.blocks->previous;
        shard.blocks->previous->next = block;
        shard.blocks->previous = block;
    } else {
        block->next = block;
        block->previous = block;
    }
    shard.blocks = block;
    shard.lock.unlock();
    return block + 1;
}

void MemoryManager::deallocateLarge(void* pointer)
{
    LargeBlock* block = static_cast<LargeBlock*>(pointer) - 1;
    ASSERT(block->shard < kLargeShardCount && block->check == checkOf(block) &&
           "MemoryManager : Deallocation failed! The pointer must be invalid.");
    std::size_t reservation = reservationOf(block->size);
    // The shard that gave the block out, which another thread's release
    // reaches too: a buffer made by one thread and freed by another goes
    // back to the thread that makes such buffers.
    LargeShard& shard = mLargeShards[block->shard];
    shard.lock.lock();
    if (block->next == block) {
        shard.blocks = nullptr;
    } else {
        block->previous->next = block->next;
        block->next->previous = block->previous;
        shard.blocks = block->previous;
    }
    block->check = 0; // released: a second release is refused
    bool kept = keepLargeBlock(shard, block, reservation);
    shard.lock.unlock();
    if (!kept) {
        bool released = platform::releaseAddressSpace(block, reservation);
        ASSERT(released && "MemoryManager : Deallocation failed! The pointer must be invalid.");
    }
}

// Both with the shard's lock held. A kept mapping serves a request that needs
// at least half of it, the smallest such first.
LargeBlock* MemoryManager::takeKeptLargeBlock(LargeShard& shard, std::size_t reservation)
{
    int best = -1;
    std::size_t bestReservation = 0;
    for (int i = 0; i < kKeptLargeBlockCount; ++i) {
        if (LargeBlock* kept = shard.kept[i]) {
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
    LargeBlock* block = shard.kept[best];
    shard.kept[best] = nullptr;
    shard.keptBytes -= bestReservation;
    return block;
}

bool MemoryManager::keepLargeBlock(LargeShard& shard, LargeBlock* block, std::size_t reservation)
{
    if (reservation > kLargestKeptReservation || shard.keptBytes + reservation > kKeptBytesLimit) {
        return false;
    }
    for (LargeBlock*& slot : shard.kept) {
        if (!slot) {
            slot = block;
            shard.keptBytes += reservation;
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
    for (LargeShard& shard : mLargeShards) {
        shard.lock.lock();
        if (LargeBlock* head = shard.blocks) {
            LargeBlock* block = head;
            do {
                if (block->next->previous != block) {
                    problem = "large-block ring links do not agree";
                } else if ((block->sizeWord & 1u) == 0 || block->size % 16 != 0 ||
                           block->shard != static_cast<std::uint32_t>(&shard - mLargeShards)) {
                    problem = "large-block header is damaged";
                }
                block = block->next;
            } while (!problem && block != head);
        }
        shard.lock.unlock();
        if (problem) {
            break;
        }
    }
    return problem;
}

void MemoryManager::releaseAll()
{
    for (LargeShard& shard : mLargeShards) {
        while (shard.blocks) {
            deallocateLarge(shard.blocks + 1);
        }
        for (LargeBlock*& kept : shard.kept) {
            if (kept) {
                platform::releaseAddressSpace(kept, reservationOf(kept->size));
                kept = nullptr;
            }
        }
        shard.keptBytes = 0;
    }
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
