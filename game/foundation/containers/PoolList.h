#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/containers/Chain.h"
#include "foundation/containers/List.h"

#include <cstdint>

// The game's linked list of values whose nodes live in blocks of a fixed size
// and are recycled: removal only unlinks, and a reused node keeps the value it
// held, so the caller sets every field after adding. Blocks are freed only by
// clear, so the pool keeps the largest size it ever reached.
template <class T>
class PoolList {
public:
    struct Node {
        // First, so that a node's address is its value's address.
        T mValue{};
        bool mInUse = false;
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

    explicit PoolList(int32_t blockSize) : mBlockSize(blockSize), mHead(nullptr), mTail(nullptr), mFreeCount(0) {}
    PoolList(const PoolList&) = delete;
    PoolList& operator=(const PoolList&) = delete;
    ~PoolList() { clear(); }

    T* addNew(int32_t index = -1)
    {
        Node* node = takeFreeNode();
        node->mInUse = true;
        --mFreeCount;
        Chain::link(mHead, mTail, node, index);
        return &node->mValue;
    }

    T* get(int32_t index) const
    {
        Node* node = Chain::nodeAt(mHead, index);
        return node ? &node->mValue : nullptr;
    }

    int32_t count() const { return Chain::count(mHead); }

    void removeAt(int32_t index) { unlink(Chain::nodeAt(mHead, index)); }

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
        mBlocks.clear();
        mHead = nullptr;
        mTail = nullptr;
        mFreeCount = 0;
    }

private:
    using Block = Array2D<Node>;

    // The node taken is the last free one that a walk over all blocks, oldest
    // first and each from index 0, would meet. Searching backwards from the
    // newest block finds that same node without visiting every block, and the
    // free count skips the search when nothing is free.
    Node* takeFreeNode()
    {
        if (mFreeCount > 0) {
            for (auto* block = mBlocks.tailNode(); block; block = block->mPrev) {
                Block& nodes = *block->mObject;
                for (int32_t i = nodes.count() - 1; i >= 0; --i) {
                    if (!nodes.element(i)->mInUse) {
                        return nodes.element(i);
                    }
                }
            }
        }
        Block* block = new Block;
        try {
            block->setSize(mBlockSize);
        } catch (...) {
            delete block;
            throw;
        }
        mBlocks.add(block);
        mFreeCount += block->count();
        return block->element(0);
    }

    // The node's own links and its value are left as they are.
    void unlink(Node* node)
    {
        Chain::unlink(mHead, mTail, node);
        node->mInUse = false;
        ++mFreeCount;
    }

    int32_t mBlockSize;
    List<Block> mBlocks;
    Node* mHead;
    Node* mTail;
    int32_t mFreeCount;
};
