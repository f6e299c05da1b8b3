/*
 * Runs a fixed-size heap as a row of blocks between a header and an end marker, addressing blocks
 * by their byte offset from the heap's start. Free blocks hang in circular lists by size class,
 * and a bit set tells which lists hold something. allocateInHeap() cuts from the first list
 * certain to fit, and releaseInHeap() joins a block with its free neighbours at once, so that two
 * free blocks are never side by side. checkHeap() verifies these rules. Allocation and release do
 * not take the lock from lockOf() themselves.
 */
#include "Tarvik/Base/MemoryHeap.h"

#include "Tarvik/Base/Assert.h"
#include "platform/system/VirtualMemory.h"

#include <cstring>
#include <new>

namespace Tarvik {
namespace Memory {
namespace {

constexpr std::uint32_t kNextHeapOffset = 8;
constexpr std::uint32_t kNonEmptyListsOffset = 16;
constexpr std::uint32_t kEmptySentinelWord = 0xFFFFFFFFu;
constexpr std::size_t kReservationSize = std::size_t{kHeapSize} * 2;

// Heap words are read and written through memcpy: the same bytes are a
// caller's payload one moment and a block header the next.
std::uint32_t load(const char* heap, std::uint32_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, heap + offset, sizeof(value));
    return value;
}

void store(char* heap, std::uint32_t offset, std::uint32_t value)
{
    std::memcpy(heap + offset, &value, sizeof(value));
}

// A release reads the size word before its pointer without any lock, to tell
// a large block from a heap block, while the release of the block in front
// may be setting that word's previous-free bit under the heap's lock: so the
// size word is only ever read and written atomically.
std::uint32_t sizeWord(const char* heap, std::uint32_t block)
{
    return sizeWordBefore(heap + block + 8);
}

void setSizeWord(char* heap, std::uint32_t block, std::uint32_t value)
{
    std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(heap + block + 4))
        .store(value, std::memory_order_relaxed);
}

// Sizes are multiples of kBlockGranularity, which leaves the low bits of the word to the flags.
std::uint32_t sizeOf(const char* heap, std::uint32_t block)
{
    return sizeWord(heap, block) & ~kFlagBits;
}

// The links are offsets and lie in the first 8 bytes of the payload, so they mean something only
// while the block is free. A sentinel keeps its links in the same places, which lets insert() and
// unlink() treat the head of a list like another block.
std::uint32_t nextLink(const char* heap, std::uint32_t block)
{
    return load(heap, block + 8);
}

std::uint32_t previousLink(const char* heap, std::uint32_t block)
{
    return load(heap, block + 12);
}

void setNextLink(char* heap, std::uint32_t block, std::uint32_t next)
{
    store(heap, block + 8, next);
}

void setPreviousLink(char* heap, std::uint32_t block, std::uint32_t previous)
{
    store(heap, block + 12, previous);
}

std::uint32_t sentinelOf(int sizeClass)
{
    return kSentinelOffset + 16 * static_cast<std::uint32_t>(sizeClass);
}

// The bit set of non-empty lists lets a search jump to the first candidate list
// instead of reading every list head on the way.
std::uint64_t nonEmptyLists(const char* heap, int word)
{
    std::uint64_t bits;
    std::memcpy(&bits, heap + kNonEmptyListsOffset + 8 * word, sizeof(bits));
    return bits;
}

void setNonEmptyLists(char* heap, int word, std::uint64_t bits)
{
    std::memcpy(heap + kNonEmptyListsOffset + 8 * word, &bits, sizeof(bits));
}

void markList(char* heap, int sizeClass, bool nonEmpty)
{
    // Class 70, for example, is bit 6 of word 1.
    int word = sizeClass / 64;
    std::uint64_t bit = std::uint64_t{1} << (sizeClass % 64);
    std::uint64_t bits = nonEmptyLists(heap, word);
    setNonEmptyLists(heap, word, nonEmpty ? bits | bit : bits & ~bit);
}

// The first non-empty list from sizeClass on, or -1.
int firstNonEmptyList(const char* heap, int sizeClass)
{
    for (int word = sizeClass / 64; word < 2; ++word) {
        std::uint64_t bits = nonEmptyLists(heap, word);
        if (word == sizeClass / 64) {
            // Lists below sizeClass are masked out of the first word; a later word counts in full.
            bits &= ~std::uint64_t{0} << (sizeClass % 64);
        }
        if (bits != 0) {
            return word * 64 + __builtin_ctzll(bits);
        }
    }
    return -1;
}

// Last in, first out. Blocks under the minimum size are in no list.
void insert(char* heap, std::uint32_t block, std::uint32_t size)
{
    if (size < kMinimumBlockSize) {
        return;
    }
    std::uint32_t addr = block;
    ASSERT(addr < 0xfffff8);
    // A block can hold size - 4 bytes: its header takes 8, but the first word of the block behind
    // belongs to its payload while it is in use.
    int sizeClass = Memory::sizeClass(size - 4);
    std::uint32_t sentinel = sentinelOf(sizeClass);
    std::uint32_t first = nextLink(heap, sentinel);
    setNextLink(heap, block, first);
    setPreviousLink(heap, block, sentinel);
    setPreviousLink(heap, first, block);
    setNextLink(heap, sentinel, block);
    markList(heap, sizeClass, true);
}

// size must be the one the block was inserted with, since it picks the list whose bit is cleared.
void unlink(char* heap, std::uint32_t block, std::uint32_t size)
{
    if (size < kMinimumBlockSize) {
        return;
    }
    std::uint32_t next = nextLink(heap, block);
    std::uint32_t previous = previousLink(heap, block);
    setNextLink(heap, previous, next);
    setPreviousLink(heap, next, previous);
    if (next == previous) {
        // Both are the sentinel: the list is empty now.
        markList(heap, sizeClass(size - 4), false);
    }
}

} // namespace

// Steps of 4 bytes up to 32, then four classes to each power of two, told apart by the two bits
// below the highest. 100 has 7 bits and 100 >> 4 is 6, whose low two bits are 2: 28 + 2 - 16 makes
// class 14, which covers 96 to 111.
int sizeClass(std::uint32_t n)
{
    if (n <= 32) {
        return static_cast<int>(n / 4);
    }
    int bitLength = 24;
    if (n < (1u << 24)) {
        bitLength = 32 - __builtin_clz(n);
    }
    return 4 * bitLength + static_cast<int>((n >> (bitLength - 3)) & 3u) - 16;
}

char* createHeap()
{
    char* reservation = static_cast<char*>(platform::reserveAddressSpace(kReservationSize));
    ASSERT(reservation && "MemoryManager : Address Space Full!");
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(reservation);
    // Rounds up to a multiple of kHeapSize, which the doubled reservation leaves room for: a start
    // a quarter of a heap past a multiple skips three quarters, and the heap still ends inside.
    // The outer remainder makes the skip 0 when the start is already aligned.
    char* heap = reservation + ((kHeapSize - start % kHeapSize) % kHeapSize);
    void* committed = platform::commitMemory(heap, kHeapSize);
    ASSERT(committed && "MemoryManager : No Memory!");
    ASSERT(committed == heap && "MemoryManager : Unexpected Error! VirtualAlloc() returned invalid value.");

    // Fresh pages are zero: no next heap, no non-empty list.
    std::memcpy(heap, &reservation, sizeof(reservation));
    for (int sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass) {
        std::uint32_t sentinel = sentinelOf(sizeClass);
        // checkHeap() expects these two words unchanged and so notices a write that ran over a
        // sentinel.
        store(heap, sentinel, kEmptySentinelWord);
        store(heap, sentinel + 4, kEmptySentinelWord);
        // A sentinel that points at itself both ways is an empty list.
        setNextLink(heap, sentinel, sentinel);
        setPreviousLink(heap, sentinel, sentinel);
    }
    new (heap + kLockOffset) SpinLock;

    // The first block has no previous block, so its word 0 is never used and
    // may hold the lock.
    std::uint32_t size = kEndMarkerOffset - kFirstBlockOffset;
    setSizeWord(heap, kFirstBlockOffset, size | kFreeBit);
    insert(heap, kFirstBlockOffset, size);
    store(heap, kEndMarkerOffset, size);
    // The end marker looks like a used block of size 0, so releasing the last block can examine it
    // as a neighbour and will not join with it.
    setSizeWord(heap, kEndMarkerOffset, kPreviousFreeBit);
    return heap;
}

void releaseHeap(char* heap)
{
    char* reservation;
    // Releasing needs the start of the reservation, which may lie before the heap; it is copied
    // out while the heap's memory is still there.
    std::memcpy(&reservation, heap, sizeof(reservation));
    platform::releaseAddressSpace(reservation, kReservationSize);
}

// Null until setNextHeap() is called, because a new heap's pages are zero.
char* nextHeap(const char* heap)
{
    char* next;
    std::memcpy(&next, heap + kNextHeapOffset, sizeof(next));
    return next;
}

void setNextHeap(char* heap, char* next)
{
    std::memcpy(heap + kNextHeapOffset, &next, sizeof(next));
}

SpinLock& lockOf(char* heap)
{
    return *std::launder(reinterpret_cast<SpinLock*>(heap + kLockOffset));
}

// Returns null when no higher class has a block, even if one in the request's own class would fit:
// blocks there may be too small, so that list is not tried. A request for 100 bytes is class 14
// and looks from class 15 on.
void* allocateInHeap(char* heap, std::uint32_t n)
{
    // Every block of a higher class than the request's is large enough.
    int sizeClass = firstNonEmptyList(heap, Memory::sizeClass(n) + 1);
    if (sizeClass < 0) {
        return nullptr;
    }
    std::uint32_t free = nextLink(heap, sentinelOf(sizeClass));
    std::uint32_t size = sizeOf(heap, free);
    std::uint32_t end = free + size;
    // Carve from the end, so the rest of the free block stays where it is.
    std::uint32_t payload = (end + 4 - n) & ~(kBlockGranularity - 1);
    // With free = 2008, size = 256 and n = 100, end is 2264 and payload is 2168 rounded down to
    // 2160. The new block starts at 2152 with size 112, and 144 bytes stay free in front of it.
    std::uint32_t block = payload - 8;
    if (block >= free + kMinimumBlockSize) {
        std::uint32_t rest = block - free;
        if (Memory::sizeClass(rest - 4) != sizeClass) {
            unlink(heap, free, size);
            insert(heap, free, rest);
        }
        // (A block staying in its list was its first entry, where insertion would put it again.)
        setSizeWord(heap, free, rest | (sizeWord(heap, free) & kFlagBits));
        // The rest in front stays free, so the new block carries the previous-free flag and, in
        // its first word, the size of that rest.
        setSizeWord(heap, block, (end - block) | kPreviousFreeBit);
        store(heap, block, rest);
    } else {
        // Here block equals free: both lie 8 past a multiple of 16, so less than 16 between them
        // means nothing is left over, and the whole block is handed out.
        unlink(heap, free, size);
        setSizeWord(heap, free, sizeWord(heap, free) & ~kFreeBit);
        payload = free + 8;
    }
    // The first word of the block behind now belongs to the payload and must no longer be read as
    // a size.
    setSizeWord(heap, end, sizeWord(heap, end) & ~kPreviousFreeBit);
    return heap + payload;
}

void releaseInHeap(char* heap, void* pointer)
{
    std::uint32_t block = static_cast<std::uint32_t>(static_cast<char*>(pointer) - heap) - 8;
    std::uint32_t word = sizeWord(heap, block);
    std::uint32_t size = word & ~kFlagBits;
    std::uint32_t next = block + size;
    std::uint32_t nextWord = sizeWord(heap, next);
    bool nextFree = (nextWord & kFreeBit) != 0;

    if (word & kPreviousFreeBit) {
        // Only the flag makes this word a size; without it, the word is payload of the block in
        // front. The first block never has the flag, so its first word is not read here.
        std::uint32_t previousSize = load(heap, block);
        std::uint32_t previous = block - previousSize;
        // Unlinked under its old size, before the joined size can change its class.
        unlink(heap, previous, previousSize);
        std::uint32_t joined = previousSize + size;
        if (nextFree) {
            std::uint32_t nextSize = nextWord & ~kFlagBits;
            unlink(heap, next, nextSize);
            joined += nextSize;
        } else {
            setSizeWord(heap, next, nextWord | kPreviousFreeBit);
        }
        setSizeWord(heap, previous, joined | (sizeWord(heap, previous) & kPreviousFreeBit) | kFreeBit);
        insert(heap, previous, joined);
        // The block behind the joined one has its previous-free flag already and needs only the
        // new size: 32 in front, 48 released and 64 behind store 144 here.
        store(heap, previous + joined, joined);
    } else if (nextFree) {
        std::uint32_t nextSize = nextWord & ~kFlagBits;
        unlink(heap, next, nextSize);
        std::uint32_t joined = size + nextSize;
        // The previous-free flag is known to be clear in this branch, so there is none to carry
        // over.
        setSizeWord(heap, block, joined | kFreeBit);
        insert(heap, block, joined);
        store(heap, block + joined, joined);
    } else {
        insert(heap, block, size);
        setSizeWord(heap, block, word | kFreeBit);
        setSizeWord(heap, next, nextWord | kPreviousFreeBit);
        // Until now this word was the last 4 bytes of the released payload.
        store(heap, next, size);
    }
}

Block blockAt(const char* heap, std::uint32_t offset)
{
    std::uint32_t word = sizeWord(heap, offset);
    Block block{offset, word & ~kFlagBits, (word & kFreeBit) != 0, (word & kPreviousFreeBit) != 0, 0};
    if (block.previousFree) {
        block.previousSize = load(heap, offset);
    }
    return block;
}

// Returns null for a sound heap, otherwise a text for the first problem found, with its offset in
// where unless that is null. The blocks are walked first, because the count of free ones is what
// the lists are then measured against.
const char* checkHeap(const char* heap, std::uint32_t* where)
{
    auto fail = [where](const char* problem, std::uint32_t offset) {
        if (where) {
            *where = offset;
        }
        return problem;
    };

    // The blocks, from the first to the end marker.
    std::uint32_t freeBlocks = 0;
    bool previousFree = false;
    std::uint32_t previousSize = 0;
    std::uint32_t offset = kFirstBlockOffset;
    while (offset != kEndMarkerOffset) {
        Block block = blockAt(heap, offset);
        // A size of at least 16 also guarantees that the walk moves forward.
        if (block.size < kMinimumBlockSize || block.size % kBlockGranularity != 0) {
            return fail("block size is not a multiple of 16 of at least 16", offset);
        }
        // Compared by subtraction, so that a damaged, huge size cannot wrap around in a sum.
        if (block.size > kEndMarkerOffset - offset) {
            return fail("block runs past the end marker", offset);
        }
        if (block.previousFree != previousFree) {
            return fail("previous-free flag disagrees with the previous block", offset);
        }
        if (previousFree && block.previousSize != previousSize) {
            return fail("boundary tag disagrees with the previous block's size", offset);
        }
        if (block.free && previousFree) {
            return fail("two free blocks are adjacent", offset);
        }
        if (block.free) {
            ++freeBlocks;
        }
        previousFree = block.free;
        previousSize = block.size;
        offset += block.size;
    }
    Block marker = blockAt(heap, kEndMarkerOffset);
    if (marker.free || marker.size != 0 || marker.previousFree != previousFree ||
        (previousFree && marker.previousSize != previousSize)) {
        return fail("end marker is damaged", kEndMarkerOffset);
    }

    // The lists: circular through their sentinels, holding exactly the free blocks.
    std::uint32_t listed = 0;
    for (int sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass) {
        std::uint32_t sentinel = sentinelOf(sizeClass);
        if (load(heap, sentinel) != kEmptySentinelWord || load(heap, sentinel + 4) != kEmptySentinelWord) {
            return fail("sentinel is overwritten", sentinel);
        }
        std::uint32_t bits = static_cast<std::uint32_t>(nonEmptyLists(heap, sizeClass / 64) >> (sizeClass % 64)) & 1u;
        if ((nextLink(heap, sentinel) != sentinel) != (bits != 0)) {
            return fail("non-empty list bit disagrees with the list", sentinel);
        }
        std::uint32_t previous = sentinel;
        for (std::uint32_t entry = nextLink(heap, sentinel); entry != sentinel; entry = nextLink(heap, entry)) {
            // Tested before anything is read through the link, so a damaged one is not followed
            // out of the heap.
            if (entry < kFirstBlockOffset || entry >= kEndMarkerOffset || entry % kBlockGranularity != 8) {
                return fail("list link points outside the blocks", previous);
            }
            if (previousLink(heap, entry) != previous) {
                return fail("list links do not agree", entry);
            }
            Block block = blockAt(heap, entry);
            if (!block.free) {
                return fail("listed block is not free", entry);
            }
            if (Memory::sizeClass(block.size - 4) != sizeClass) {
                return fail("free block is in the wrong list", entry);
            }
            // The limit also ends a walk whose links never lead back to the sentinel.
            if (++listed > freeBlocks) {
                return fail("lists hold more blocks than are free", entry);
            }
            previous = entry;
        }
        if (previousLink(heap, sentinel) != previous) {
            return fail("list links do not agree", sentinel);
        }
    }
    if (listed != freeBlocks) {
        return fail("a free block is in no list", 0);
    }
    return nullptr;
}

} // namespace Memory
} // namespace Tarvik
