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
// block (bit 0 set) from a used heap block (bit 0 clear).
struct LargeBlock {
    LargeBlock* previous;
    LargeBlock* next;
    std::uint64_t size;
    std::uint32_t unused;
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

} // namespace

void* MemoryManager::allocate(std::size_t size)
{
    if (size > Memory::kLargestHeapRequest) {
        return allocateLarge(size);
    }
    std::uint32_t n = static_cast<std::uint32_t>(size);
    for (char* heap = newestHeap(); heap; heap = Memory::nextHeap(heap)) {
        Memory::SpinLock& lock = Memory::lockOf(heap);
        if (lock.tryLock()) {
            void* pointer = Memory::allocateInHeap(heap, n);
            lock.unlock();
            if (pointer) {
                return pointer;
            }
        }
    }

    // Every heap was full or busy. The new one is served before anyone else can see it.
    char* heap = Memory::createHeap();
    void* pointer = Memory::allocateInHeap(heap, n);
    mHeapListLock.lock();
    Memory::setNextHeap(heap, mHeaps.load(std::memory_order_relaxed));
    mHeaps.store(heap, std::memory_order_release);
    mHeapListLock.unlock();
    ASSERT(pointer && "BUG!");
    return pointer;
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
    void* memory = platform::allocateMemory(reservationOf(rounded));
    ASSERT(memory && "MemoryManager : No Memory!");

    LargeBlock* block = static_cast<LargeBlock*>(memory);
    block->size = rounded;
    block->unused = 0;
    block->sizeWord = static_cast<std::uint32_t>(rounded) | 1u;
    mLargeBlockLock.lock();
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
    mLargeBlockLock.lock();
    if (block->next == block) {
        mLargeBlocks = nullptr;
    } else {
        block->previous->next = block->next;
        block->next->previous = block->previous;
        mLargeBlocks = block->previous;
    }
    mLargeBlockLock.unlock();
    bool released = platform::releaseAddressSpace(block, reservationOf(block->size));
    ASSERT(released && "MemoryManager : Deallocation failed! The pointer must be invalid.");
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
    char* heap = mHeaps.exchange(nullptr);
    while (heap) {
        char* next = Memory::nextHeap(heap);
        Memory::releaseHeap(heap);
        heap = next;
    }
}

} // namespace Tarvik
