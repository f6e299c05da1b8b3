#pragma once

#include "Tarvik/Base/Assert.h"

#include <new>
#include <utility>

namespace Tarvik {

// The engine's array: its size is set once and may then shrink, never grow.
// Shrinking destroys the dropped elements and leaves the storage in place.
template <class T>
class Array {
public:
    Array() : mElements(nullptr), mSize(0) {}

    explicit Array(int count) : mElements(nullptr), mSize(0)
    {
        if (count > 0) {
            allocate(count);
        }
    }

    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    ~Array() { clear(); }

    void setSize(int size)
    {
        if (!mElements) {
            if (size > 0) {
                allocate(size);
            }
            return;
        }
        ASSERT((size <= mSize) && "Array::setSize() : extension is not supperted.");
        for (int i = size < 0 ? 0 : size; i < mSize; ++i) {
            mElements[i].~T();
        }
        mSize = size < 0 ? 0 : size;
    }

    T& operator[](int i)
    {
        ASSERT(i >= 0 && i < mSize && "range error.");
        return mElements[i];
    }

    const T& operator[](int i) const
    {
        ASSERT(i >= 0 && i < mSize && "range error.");
        return mElements[i];
    }

    int size() const { return mSize; }

    // The storage itself, for bulk copies; null without storage.
    T* data() { return mElements; }
    const T* data() const { return mElements; }

private:
    void allocate(int count)
    {
        mElements = static_cast<T*>(::operator new(sizeof(T) * static_cast<std::size_t>(count)));
        for (int i = 0; i < count; ++i) {
            new (&mElements[i]) T();
        }
        mSize = count;
    }

    void clear()
    {
        if (mElements) {
            for (int i = 0; i < mSize; ++i) {
                mElements[i].~T();
            }
            ::operator delete(mElements);
            mElements = nullptr;
        }
        mSize = 0;
    }

    T* mElements;
    int mSize;
};

} // namespace Tarvik
