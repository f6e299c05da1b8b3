#pragma once

#include "Tarvik/Base/MemorySpinLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Tarvik {
namespace Memory {

// A heap is a 16 MiB region aligned to 16 MiB, so the heap that owns a pointer
// is found by clearing the pointer's low 24 bits. Inside it every position is a
// 32-bit offset from its start:
//
//   0      base address of the address-space reservation that holds the heap
//   8      the next heap of the manager's list
//   16     one bit per free list that is not empty (two 64-bit words)
//   32     (unused)
//   40     84 free-list sentinels of 16 bytes, shaped like free-block headers
//   1384   the heap's spin lock, which is also word 0 of the first block
//
// Blocks follow. A header is two 32-bit words: the size of the previous block
// (valid only while that block is free), then the block's own size with
// kFreeBit and kPreviousFreeBit in its low bits. A free block also holds the
// offsets of the next and previous block of its list (words 2 and 3). A used
// block's payload starts 8 bytes after its header and may run over word 0 of
// the following block, so a block of size S carries S - 4 bytes.
//
// Block sizes are multiples of 16 and headers sit 8 bytes past a multiple of
// 16, so that every payload is 16-byte aligned as operator new must give.
// The last 8 bytes hold an end marker that looks like a used block and is
// never merged.
inline constexpr std::uint32_t kHeapSize = 0x1000000;
inline constexpr int kSizeClassCount = 84;
inline constexpr std::uint32_t kSentinelOffset = 40;
inline constexpr std::uint32_t kLockOffset = kSentinelOffset + 16 * kSizeClassCount;
inline constexpr std::uint32_t kFirstBlockOffset = kLockOffset;
inline constexpr std::uint32_t kEndMarkerOffset = kHeapSize - 8;
inline constexpr std::uint32_t kBlockGranularity = 16;
inline constexpr std::uint32_t kMinimumBlockSize = 16;
// Larger requests get a block of their own from virtual memory.
inline constexpr std::size_t kLargestHeapRequest = 0x20000;

inline constexpr std::uint32_t kFreeBit = 1;
inline constexpr std::uint32_t kPreviousFreeBit = 2;
inline constexpr std::uint32_t kFlagBits = kFreeBit | kPreviousFreeBit;

static_assert(kFirstBlockOffset % kBlockGranularity == 8 && kEndMarkerOffset % kBlockGranularity == 8);

// The free list of a request of n bytes, or of a free block of size S as
// sizeClass(S - 4): n / 4 up to 32, then four classes per power of two.
int sizeClass(std::uint32_t n);

// The 32-bit word right before a pointer the manager gave out: the size word
// of a heap block, or the size of a large block with bit 0 set. It is read
// atomically because a neighbour's release may be rewriting it (see
// MemoryHeap.cpp).
inline std::uint32_t sizeWordBefore(const void* pointer)
{
    auto* word = reinterpret_cast<std::uint32_t*>(const_cast<char*>(static_cast<const char*>(pointer)) - 4);
    return std::atomic_ref<std::uint32_t>(*word).load(std::memory_order_relaxed);
}

inline char* heapOf(const void* pointer)
{
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(pointer) & ~std::uintptr_t{kHeapSize - 1});
}

// Reserves twice the heap size, commits the aligned 16 MiB inside and lays out
// one free block; failures stop the program.
char* createHeap();
// Gives the heap and its reservation back to the operating system.
void releaseHeap(char* heap);

char* nextHeap(const char* heap);
void setNextHeap(char* heap, char* next);
SpinLock& lockOf(char* heap);

// Both with the heap's lock held. allocateInHeap carves the block from the end
// of the first block of the first non-empty list above the request's class, and
// gives null when there is none.
void* allocateInHeap(char* heap, std::uint32_t n);
void releaseInHeap(char* heap, void* payload);

// A block's header as the heap walker and the tests see it.
struct Block {
    std::uint32_t offset;
    std::uint32_t size;
    bool free;
    bool previousFree;
    std::uint32_t previousSize;
};
Block blockAt(const char* heap, std::uint32_t offset);

// Walks the heap (its lock held by the caller) and checks its blocks, flags,
// boundary tags and free lists. Null when sound; else what is broken, with
// the offset where it was found in *where.
const char* checkHeap(const char* heap, std::uint32_t* where);

} // namespace Memory
} // namespace Tarvik
