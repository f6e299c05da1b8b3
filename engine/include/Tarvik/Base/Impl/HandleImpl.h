/*
 * Counts each non-empty handle once in the object it points to, deleting the object when the last
 * lets go.
 */
#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {

template <class T>
Handle<T>::Handle() : mImpl(nullptr)
{
}

template <class T>
Handle<T>::Handle(T* impl) : mImpl(impl)
{
}

template <class T>
Handle<T>::Handle(const Handle& other) : mImpl(other.mImpl)
{
    if (mImpl) {
        mImpl->refer();
    }
}

template <class T>
Handle<T>& Handle<T>::operator=(const Handle& other)
{
    // Without this test, self-assignment of the only handle would delete the object before
    // refer().
    if (mImpl != other.mImpl) {
        release();
        mImpl = other.mImpl;
        if (mImpl) {
            mImpl->refer();
        }
    }
    return *this;
}

template <class T>
Handle<T>::~Handle()
{
    release();
}

template <class T>
void Handle<T>::release()
{
    if (mImpl) {
        if (mImpl->release() == 0) {
            delete mImpl;
        }
        // Null makes the destructor's release() after an explicit one do nothing.
        mImpl = nullptr;
    }
}

} // namespace Tarvik
