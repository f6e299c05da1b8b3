#pragma once

#include <cstddef>
#include <cstdint>

// Memory handed out in order from a few large blocks and given back all at
// once: for the many small parts of one structure that live and die together
// (the nodes and texts of a document), so that building it costs no
// allocation per part and tearing it down no release per part. Nothing is
// destroyed or freed singly; what lives here must own nothing elsewhere.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { release(); }

    // size bytes at the alignment (a power of two up to 16), uninitialised.
    void* allocate(size_t size, size_t alignment);

    template <class T>
    T* allocateArray(size_t count)
    {
        return static_cast<T*>(allocate(sizeof(T) * count, alignof(T)));
    }

    // A copy of length bytes of text followed by a NUL.
    char* copyText(const char* text, int32_t length);

    // Gives every block back; whatever was handed out is gone.
    void release();

private:
    struct Block {
        Block* mPrevious;
    };

    void* allocateInNewBlock(size_t size, size_t alignment);

    Block* mNewest = nullptr;
    char* mCursor = nullptr;
    char* mEnd = nullptr;
    size_t mNextSize = kFirstBlockSize;

    // Blocks grow from small, for the many small documents, to a size that the
    // memory manager still serves from its heaps.
    static constexpr size_t kFirstBlockSize = 0x2000;
    static constexpr size_t kLargestBlockSize = 0x10000;
};
