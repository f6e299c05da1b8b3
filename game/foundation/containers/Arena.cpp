/*
 * Hands out memory by moving a cursor through the newest block, and starts another block when the
 * aligned request does not fit. The blocks form a list from newest to oldest, which release()
 * walks to free them all and return the arena to its first state.
 */
#include "foundation/containers/Arena.h"

#include <cstring>
#include <new>

namespace {

char* alignUp(char* pointer, size_t alignment)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    // For alignment 16, 0x1003 becomes 0x1010, and an aligned address stays put.
    return reinterpret_cast<char*>((value + alignment - 1) & ~uintptr_t(alignment - 1));
}

} // namespace

void* Arena::allocate(size_t size, size_t alignment)
{
    if (mCursor) {
        char* start = alignUp(mCursor, alignment);
        // Aligning may carry start past mEnd, so that is tested before the difference is made
        // unsigned.
        if (start <= mEnd && size <= size_t(mEnd - start)) {
            mCursor = start + size;
            return start;
        }
    }
    return allocateInNewBlock(size, alignment);
}

void* Arena::allocateInNewBlock(size_t size, size_t alignment)
{
    // The header keeps the block's first bytes 16-aligned.
    constexpr size_t kHeader = 16;
    static_assert(sizeof(Block) <= kHeader);
    // Keeps the sum below from wrapping round to a small block.
    if (size > SIZE_MAX / 2) {
        throw std::bad_alloc();
    }
    const size_t needed = kHeader + size + alignment;
    // A request larger than a block gets a block of its own, and the block
    // being filled stays the one to fill.
    const bool alone = needed > mNextSize;
    const size_t blockSize = alone ? needed : mNextSize;
    Block* block = static_cast<Block*>(::operator new(blockSize));
    char* first = reinterpret_cast<char*>(block) + kHeader;
    char* start = alignUp(first, alignment);
    // Linked behind the newest block, so release() finds it while the cursor stays where it was.
    if (alone && mNewest) {
        block->mPrevious = mNewest->mPrevious;
        mNewest->mPrevious = block;
        return start;
    }
    block->mPrevious = mNewest;
    mNewest = block;
    mCursor = start + size;
    mEnd = reinterpret_cast<char*>(block) + blockSize;
    // Sizes run 0x2000, 0x4000, 0x8000, then stay at 0x10000.
    if (!alone && mNextSize < kLargestBlockSize) {
        mNextSize *= 2;
    }
    return start;
}

char* Arena::copyText(const char* text, int32_t length)
{
    char* copy = static_cast<char*>(allocate(size_t(length) + 1, 1));
    if (length > 0) {
        std::memcpy(copy, text, size_t(length));
    }
    copy[length] = '\0';
    return copy;
}

void Arena::release()
{
    Block* block = mNewest;
    while (block) {
        // The link lies inside the block, so it is read before the block is freed.
        Block* previous = block->mPrevious;
        ::operator delete(block);
        block = previous;
    }
    mNewest = nullptr;
    mCursor = nullptr;
    mEnd = nullptr;
    mNextSize = kFirstBlockSize;
}
