#pragma once

#include <cstddef>
#include <cstdint>

// The game's counted shared pointer (picture animations). The object and its
// counter die together with the last owner.
template <class T>
class SharedPtr {
public:
    struct Counter {
        T* mObject;
        int32_t mCount;
    };

    SharedPtr() : mCounter(nullptr) {}
    SharedPtr(std::nullptr_t) : mCounter(nullptr) {}

    SharedPtr(const SharedPtr& other) : mCounter(other.mCounter)
    {
        if (mCounter) {
            ++mCounter->mCount;
        }
    }

    SharedPtr& operator=(const SharedPtr& other)
    {
        if (other.mCounter != mCounter) {
            release();
            mCounter = other.mCounter;
            if (mCounter) {
                ++mCounter->mCount;
            }
        }
        return *this;
    }

    ~SharedPtr() { release(); }

    void reset(T* object)
    {
        if (!mCounter) {
            if (object) {
                mCounter = new Counter{object, 1};
            }
            return;
        }
        // Resetting to the object already shared changes nothing; the steps
        // below would delete it while it is still held.
        if (object == mCounter->mObject) {
            return;
        }
        if (--mCounter->mCount == 0) {
            delete mCounter->mObject;
            if (object) {
                mCounter->mObject = object;
                mCounter->mCount = 1;
            } else {
                delete mCounter;
                mCounter = nullptr;
            }
            return;
        }
        // The old object is still shared: the other owners keep it.
        mCounter = object ? new Counter{object, 1} : nullptr;
    }

    T* get() const { return mCounter ? mCounter->mObject : nullptr; }
    bool isSet() const { return mCounter && mCounter->mObject; }
    T* operator->() const { return get(); }

    // The number of owners sharing the object, 0 without one.
    int32_t useCount() const { return mCounter ? mCounter->mCount : 0; }

private:
    void release()
    {
        if (mCounter && --mCounter->mCount == 0) {
            delete mCounter->mObject;
            delete mCounter;
        }
        mCounter = nullptr;
    }

    Counter* mCounter;
};
