#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace Threading {

class MutexImpl;

// A lock over a binary semaphore. It is not re-entrant: a thread must not lock
// a mutex it already holds. Unlocking a mutex nobody holds fails a check.
class Mutex : public Handle<MutexImpl> {
public:
    Mutex() = default;
    static Mutex create();

    void lock();
    void unlock();

private:
    explicit Mutex(MutexImpl* impl) : Handle<MutexImpl>(impl) {}
};

} // namespace Threading
} // namespace Tarvik
