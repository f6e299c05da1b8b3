#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace Threading {

class EventImpl;

// A manual-reset event that is never reset: once set it stays set, and every
// wait from then on returns at once.
class Event : public Handle<EventImpl> {
public:
    Event() = default;
    static Event create(bool initiallySet);

    void set();
    bool isSet();
    // Waits without time-out until the event is set.
    void wait();

private:
    explicit Event(EventImpl* impl) : Handle<EventImpl>(impl) {}
};

} // namespace Threading
} // namespace Tarvik
