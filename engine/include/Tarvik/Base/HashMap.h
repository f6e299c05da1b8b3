#pragma once

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Math/Functions.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace Tarvik {

// A hash map from text keys to values with a capacity fixed when it is sized;
// it has no removal. All buckets are threaded into one chain of indices: slots
// below the capacity are nodes, the slots from the capacity on are the bucket
// heads, and the last node of bucket b (or its empty head) points at the head
// of bucket b + 1. The end index is capacity + table size.
template <class V>
class HashMap {
public:
    HashMap() = default;
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;
    ~HashMap() { drop(); }

    static std::uint32_t hash(const char* key)
    {
        std::uint32_t h = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) {
            h = h * 137u + *p;
        }
        return h;
    }

    void setCapacity(int capacity, int tableSizeHint = 0)
    {
        drop();
        if (capacity <= 0) {
            return;
        }
        int tableSize = Math::nextPrime(tableSizeHint != 0 ? tableSizeHint : capacity);
        if (tableSize < 3) {
            tableSize = 3;
        }
        mCapacity = capacity;
        mTableSize = tableSize;
        mNext = new int[static_cast<std::size_t>(capacity + tableSize)];
        mKeys = static_cast<std::string*>(::operator new(sizeof(std::string) * static_cast<std::size_t>(capacity)));
        mValues = static_cast<V*>(::operator new(sizeof(V) * static_cast<std::size_t>(capacity)));
        mFree = new int[static_cast<std::size_t>(capacity)];
        mFreeCount = 0;
        for (int i = 0; i < capacity; ++i) {
            mFree[mFreeCount++] = i;
        }
        for (int b = 0; b < tableSize; ++b) {
            mNext[capacity + b] = capacity + b + 1;
        }
    }

    // The new element's index, or the end index when the key is already there.
    int add(const char* key, const V& value)
    {
        // Without a table there is no bucket to hash into.
        ASSERT(mCapacity > 0 && "HashMap::add() : no capacity. call setCapacity() first.");
        int head = mCapacity + bucket(key);
        if (findFrom(head, key) != end()) {
            return end();
        }
        ASSERT(mFreeCount > 0 && "HashMap::add() : capacity exceeded.");
        int n = mFree[--mFreeCount];
        mNext[n] = mNext[head];
        mNext[head] = n;
        new (&mKeys[n]) std::string(key);
        new (&mValues[n]) V(value);
        ++mCount;
        return n;
    }

    int find(const char* key) const
    {
        if (mCapacity == 0) {
            return end();
        }
        return findFrom(mCapacity + bucket(key), key);
    }

    V& value(int index) { return mValues[index]; }
    const V& value(int index) const { return mValues[index]; }
    const char* key(int index) const { return mKeys[index].c_str(); }

    bool isEnd(int index) const { return index == end(); }

    int capacity() const { return mCapacity; }
    int count() const { return mCount; }
    int tableSize() const { return mTableSize; }

private:
    int end() const { return mCapacity + mTableSize; }

    int bucket(const char* key) const { return static_cast<int>(hash(key) % static_cast<std::uint32_t>(mTableSize)); }

    int findFrom(int head, const char* key) const
    {
        for (int i = mNext[head]; i < mCapacity; i = mNext[i]) {
            if (std::strcmp(mKeys[i].c_str(), key) == 0) {
                return i;
            }
        }
        return end();
    }

    void drop()
    {
        if (mNext) {
            for (int i = mNext[mCapacity]; i != end(); i = mNext[i]) {
                if (i < mCapacity) {
                    mKeys[i].~basic_string();
                    mValues[i].~V();
                }
            }
            delete[] mNext;
            ::operator delete(mKeys);
            ::operator delete(mValues);
            delete[] mFree;
        }
        mNext = nullptr;
        mKeys = nullptr;
        mValues = nullptr;
        mFree = nullptr;
        mCapacity = mCount = mTableSize = mFreeCount = 0;
    }

    int* mNext = nullptr;
    std::string* mKeys = nullptr;
    V* mValues = nullptr;
    int* mFree = nullptr;
    int mFreeCount = 0;
    int mCapacity = 0;
    int mCount = 0;
    int mTableSize = 0;
};

} // namespace Tarvik
