#pragma once

namespace Tarvik {

// The handle of a shared engine object: one pointer to a private, reference-
// counted implementation (derived from ReferenceType), null when empty.
//
// The implementation type stays incomplete for users of a handle; the module
// that defines it includes Base/Impl/HandleImpl.h and instantiates
// `template class Tarvik::Handle<ItsImpl>;` once.
template <class T>
class Handle {
public:
    Handle();
    Handle(const Handle& other);
    Handle& operator=(const Handle& other);
    ~Handle();

    // Drops this handle's reference; the object goes with the last one.
    void release();

    explicit operator bool() const { return mImpl != nullptr; }
    bool operator==(const Handle& other) const { return mImpl == other.mImpl; }
    bool operator!=(const Handle& other) const { return mImpl != other.mImpl; }

protected:
    // Takes over a new object's first reference.
    explicit Handle(T* impl);

    T* mImpl;
};

} // namespace Tarvik
