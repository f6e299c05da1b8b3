#pragma once

#include <cstdint>
#include <new>

// The game's heap array of width x height elements. Most users treat it as
// one-dimensional (height 1). Indexes are the caller's to keep in range, and a
// resize always starts from scratch: nothing survives it.
template <class T>
class Array2D {
public:
    Array2D() : mWidth(0), mHeight(0), mElements(nullptr) {}
    explicit Array2D(int32_t count) : Array2D() { setSize(count); }

    Array2D(const Array2D&) = delete;
    Array2D& operator=(const Array2D&) = delete;

    ~Array2D() { clear(); }

    void setSize(int32_t count) { setSize(count, 1); }

    void setSize(int32_t width, int32_t height)
    {
        clear();
        if (width <= 0 || height <= 0) {
            return;
        }
        // The product is taken in 64 bits so that a pair of large sides cannot
        // wrap into a small block that is then indexed beyond its end.
        const uint64_t count = uint64_t(width) * uint64_t(height);
        if (count > uint64_t(INT32_MAX)) {
            throw std::bad_alloc();
        }
        void* storage = ::operator new(count * sizeof(T));
        T* elements = static_cast<T*>(storage);
        uint64_t built = 0;
        try {
            // Default-initialisation: plain element types stay uninitialised.
            for (; built < count; ++built) {
                new (elements + built) T;
            }
        } catch (...) {
            while (built > 0) {
                elements[--built].~T();
            }
            ::operator delete(storage);
            throw;
        }
        mElements = elements;
        mWidth = width;
        mHeight = height;
    }

    int32_t count() const { return mWidth * mHeight; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }

    T* element(int32_t index) { return mElements + index; }
    const T* element(int32_t index) const { return mElements + index; }

    // All elements of one x lie together.
    T* element(int32_t x, int32_t y) { return mElements + (x * mHeight + y); }
    const T* element(int32_t x, int32_t y) const { return mElements + (x * mHeight + y); }

    bool contains(int32_t x, int32_t y) const
    {
        return uint32_t(x) < uint32_t(mWidth) && uint32_t(y) < uint32_t(mHeight);
    }

    void clear()
    {
        if (mElements) {
            const int32_t n = count();
            for (int32_t i = 0; i < n; ++i) {
                mElements[i].~T();
            }
            ::operator delete(static_cast<void*>(mElements));
        }
        mElements = nullptr;
        mWidth = 0;
        mHeight = 0;
    }

private:
    int32_t mWidth;
    int32_t mHeight;
    T* mElements;
};
