#pragma once

#include "foundation/containers/Arena.h"
#include "foundation/containers/Chain.h"

#include <cstddef>
#include <cstdint>
#include <new>

// The game's linked list of values whose nodes live in blocks of a fixed size
// and are recycled: removal only unlinks, and a reused node keeps the value it
// held, so the caller sets every field after adding. Blocks are freed only by
// clear, so the pool keeps the largest size it ever reached.
//
// The node taken is the last free one that a walk over all blocks, oldest
// first and each from index 0, would meet: in a new block node 0 first, then
// the others from the highest index down. A node's value is made
// (value-initialised) when the node is first taken, so a block costs nothing
// for the nodes it never hands out.
//
// A pool may draw on an arena instead (useArena, while it is empty): each node
// is then carved from the arena when it is first taken, next to whatever was
// made just before it, the blocks being only the order of reuse. Such a pool
// frees nothing and destroys no value, on clear or at its end, because the
// arena's owner lets go of everything at once, so its values must keep all
// they own in the same arena.
template <class T>
class PoolList {
public:
    struct Node {
        // First, so that a node's address is its value's address.
        T mValue{};
        // Block number times the block size plus the index in the block: the
        // order in which free nodes are chosen.
        int32_t mPosition = 0;
        Node* mNext = nullptr;
        Node* mPrev = nullptr;
    };

    class Iterator {
    public:
        explicit Iterator(const PoolList& list) : mCurrent(list.mHead) {}

        bool atEnd() const { return mCurrent == nullptr; }
        T* current() const { return &mCurrent->mValue; }

        void next()
        {
            if (mCurrent) {
                mCurrent = mCurrent->mNext;
            }
        }

    private:
        Node* mCurrent;
    };

    explicit PoolList(int32_t blockSize)
        : mArena(nullptr), mNewest(nullptr), mHead(nullptr), mTail(nullptr), mRemoved(nullptr), mBlockCount(0),
          mFresh(1), mBlockSize(blockSize > 0 ? blockSize : 1)
    {
    }
    PoolList(const PoolList&) = delete;
    PoolList& operator=(const PoolList&) = delete;
    ~PoolList() { clear(); }

    // Only a pool that has made no node changes where its nodes come from.
    void useArena(Arena* arena)
    {
        if (mBlockCount == 0) {
            mArena = arena;
        }
    }
    Arena* arena() const { return mArena; }

    T* addNew(int32_t index = -1)
    {
        Node* node = takeFreeNode();
        Chain::link(mHead, mTail, node, index);
        return &node->mValue;
    }

    T* get(int32_t index) const
    {
        Node* node = Chain::nodeAt(mHead, index);
        return node ? &node->mValue : nullptr;
    }

    int32_t count() const { return Chain::count(mHead); }

    void removeAt(int32_t index)
    {
        if (Node* node = Chain::nodeAt(mHead, index)) {
            unlink(node);
        }
    }

    int32_t remove(const T* value)
    {
        int32_t removed = 0;
        Node* node = mHead;
        while (node) {
            Node* next = node->mNext;
            if (&node->mValue == value) {
                unlink(node);
                ++removed;
            }
            node = next;
        }
        return removed;
    }

    void clear()
    {
        Block* block = mNewest;
        const int32_t fresh = mFresh;
        mNewest = nullptr;
        mHead = nullptr;
        mTail = nullptr;
        mRemoved = nullptr;
        mBlockCount = 0;
        mFresh = 1;
        // Only the newest block has nodes not made yet: 1 up to fresh - 1.
        for (bool newest = true; block; newest = false) {
            Block* older = block->mOlder;
            Node* nodes = block->nodes();
            for (int32_t i = 0; i < mBlockSize; ++i) {
                if (!newest || i == 0 || i >= fresh) {
                    nodes[i].~Node();
                }
            }
            ::operator delete(block);
            block = older;
        }
    }

private:
    // The nodes of a block on the heap follow its header.
    struct Block {
        Block* mOlder;

        // 16 bytes suit every alignment the heap gives.
        static constexpr size_t kHeader = 16;

        Node* nodes() { return reinterpret_cast<Node*>(reinterpret_cast<char*>(this) + kHeader); }
    };

    // The free nodes are the removed ones and, in the newest block, those not
    // made yet (1 up to mFresh - 1); the one with the highest position wins.
    Node* takeFreeNode()
    {
        const int32_t freshPosition = (mBlockCount - 1) * mBlockSize + mFresh - 1;
        if (mRemoved && (mFresh <= 1 || mRemoved->mPosition > freshPosition)) {
            Node* node = mRemoved;
            mRemoved = node->mPrev;
            return node;
        }
        if (mFresh > 1) {
            --mFresh;
            return makeNode(freshPosition);
        }
        // Every node is in use: a new block, whose node 0 comes first.
        if (!mArena) {
            static_assert(alignof(Node) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && alignof(Node) <= 16);
            static_assert(sizeof(Block) <= Block::kHeader);
            Block* block = static_cast<Block*>(::operator new(Block::kHeader + sizeof(Node) * size_t(mBlockSize)));
            block->mOlder = mNewest;
            mNewest = block;
        }
        ++mBlockCount;
        mFresh = mBlockSize;
        return makeNode((mBlockCount - 1) * mBlockSize);
    }

    Node* makeNode(int32_t position)
    {
        void* storage = mArena ? mArena->allocate(sizeof(Node), alignof(Node))
                               : static_cast<void*>(mNewest->nodes() + position % mBlockSize);
        Node* node = new (storage) Node();
        node->mPosition = position;
        return node;
    }

    // The node keeps its value and its link to what followed it, so an
    // iterator standing on it still moves on; its other link joins the
    // removed nodes, highest position first.
    void unlink(Node* node)
    {
        Chain::unlink(mHead, mTail, node);
        Node** slot = &mRemoved;
        while (*slot && (*slot)->mPosition > node->mPosition) {
            slot = &(*slot)->mPrev;
        }
        node->mPrev = *slot;
        *slot = node;
    }

    Arena* mArena;
    Block* mNewest;
    Node* mHead;
    Node* mTail;
    Node* mRemoved;
    int32_t mBlockCount;
    int32_t mFresh;
    int32_t mBlockSize;
};
