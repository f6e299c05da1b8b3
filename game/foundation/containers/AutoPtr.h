#pragma once

// The game's single owner of one heap object.
template <class T>
class AutoPtr {
public:
    AutoPtr() : mObject(nullptr) {}
    explicit AutoPtr(T* object) : mObject(object) {}
    AutoPtr(const AutoPtr&) = delete;
    AutoPtr& operator=(const AutoPtr&) = delete;

    ~AutoPtr()
    {
        delete mObject;
        mObject = nullptr;
    }

    // Resetting to the pointer already held keeps it: deleting it would leave
    // this owner holding a dead object.
    AutoPtr& reset(T* object = nullptr)
    {
        if (object != mObject) {
            delete mObject;
            mObject = object;
        }
        return *this;
    }

    T* get() const { return mObject; }
    bool isSet() const { return mObject != nullptr; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }

private:
    T* mObject;
};
