#pragma once

namespace Tarvik {

// The reference count at the head of every shared engine object. The count is
// a plain integer: one thread at a time, or under the owning module's lock.
class ReferenceType {
public:
    ReferenceType() : mReferenceCount(1) {}

    void refer() { ++mReferenceCount; }
    // Returns the count left; the caller deletes the object at 0.
    int release() { return --mReferenceCount; }
    int referenceCount() const { return mReferenceCount; }

private:
    int mReferenceCount;
};

} // namespace Tarvik
