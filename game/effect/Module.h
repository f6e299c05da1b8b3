#pragma once

#include <cstdint>

namespace Effect {
namespace Module {

// A small task of a skill effect that runs once per frame until it is done:
// a cast's start module or one of the modules its script adds. Everything a
// module shows lives in the battle's instance pool or on a unit's own
// model; the module owns nothing but its fields.
class Module {
public:
    // What step answers.
    enum Code : int32_t {
        // The owner waits for the module.
        kBusy = 0,
        // Still wants stepping, but the owner may go on.
        kRunning = 1,
        kFinished = 2,
    };

    Module() = default;
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // One frame.
    virtual int32_t step() = 0;

    // The cast's module list steps the module only while it is active and
    // clears this once the module has finished.
    bool active = true;
    // Frames the list counts down before it steps the module.
    int32_t delay = 0;
};

} // namespace Module
} // namespace Effect
