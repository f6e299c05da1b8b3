#pragma once

#include "foundation/containers/Chain.h"

#include <cstdint>

// The game's owning doubly linked list of heap objects, addressed by position
// (0 is the head; a negative position means the end). Positions are found by
// walking from the head and no count is cached: lists stay short.
template <class T>
class List {
public:
    struct Node {
        T* mObject = nullptr;
        Node* mNext = nullptr;
        Node* mPrev = nullptr;
    };

    class Iterator {
    public:
        explicit Iterator(const List& list) : mCurrent(list.mHead) {}

        bool atEnd() const { return mCurrent == nullptr; }
        T* current() const { return mCurrent->mObject; }

        void next()
        {
            if (mCurrent) {
                mCurrent = mCurrent->mNext;
            }
        }

        // Removes the current element (node and object) and moves on to the
        // one after it; the only change that keeps an iterator valid.
        void erase(List& list)
        {
            if (!mCurrent) {
                return;
            }
            Node* left = mCurrent;
            mCurrent = left->mNext;
            list.unlink(left);
            delete left->mObject;
            delete left;
        }

    private:
        Node* mCurrent;
    };

    List() : mHead(nullptr), mTail(nullptr) {}
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { clear(); }

    int32_t count() const { return Chain::count(mHead); }
    Node* nodeAt(int32_t index) const { return Chain::nodeAt(mHead, index); }

    Node* tailNode() const { return mTail; }

    // Any negative position, or one past the count, appends.
    void insertNode(Node* node, int32_t index) { Chain::link(mHead, mTail, node, index); }

    T* addNew(int32_t index = -1) { return insertObject(new T(), index); }

    void add(T* object) { insertObject(object, -1); }

    template <class Value>
    T* addFrom(const Value& value)
    {
        // If the constructor throws, new-expression semantics free the block.
        return insertObject(new T(value), -1);
    }

    T* get(int32_t index) const { return nodeAt(index)->mObject; }
    T* first() const { return mHead ? mHead->mObject : nullptr; }
    T* last() const { return mTail->mObject; }

    T* takeAt(int32_t index)
    {
        Node* node = nodeAt(index);
        unlink(node);
        T* object = node->mObject;
        delete node;
        return object;
    }

    void removeAt(int32_t index) { delete takeAt(index); }

    // An object is held at most once, but should it appear twice it is still
    // deleted only once.
    int32_t remove(const T* object)
    {
        int32_t removed = 0;
        Node* node = mHead;
        while (node) {
            Node* next = node->mNext;
            if (node->mObject == object) {
                unlink(node);
                delete node;
                ++removed;
            }
            node = next;
        }
        if (removed > 0) {
            delete object;
        }
        return removed;
    }

    // For lists of boxed values.
    template <class Value>
    int32_t indexOf(const Value& value) const
    {
        int32_t index = 0;
        for (const Node* node = mHead; node; node = node->mNext, ++index) {
            if (*node->mObject == value) {
                return index;
            }
        }
        return -1;
    }

    // Objects are deleted from head to tail. The walk is iterative so a long
    // list cannot exhaust the stack.
    void clear()
    {
        Node* node = mHead;
        mHead = nullptr;
        mTail = nullptr;
        while (node) {
            Node* next = node->mNext;
            delete node->mObject;
            delete node;
            node = next;
        }
    }

private:
    T* insertObject(T* object, int32_t index)
    {
        Node* node;
        try {
            node = new Node;
        } catch (...) {
            delete object;
            throw;
        }
        node->mObject = object;
        insertNode(node, index);
        return object;
    }

    void unlink(Node* node)
    {
        Chain::unlink(mHead, mTail, node);
        node->mNext = nullptr;
        node->mPrev = nullptr;
    }

    Node* mHead;
    Node* mTail;
};
