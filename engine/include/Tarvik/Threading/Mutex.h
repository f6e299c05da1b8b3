#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace Threading {

class MutexImpl;

// A non-re-entrant lock; unlocking a free mutex fails a check.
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
