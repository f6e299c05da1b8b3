#pragma once

namespace platform {
namespace audio {

// What every audio call answers. The engine tests each documented failure of a
// call by name, so the failures are the ones a DirectSound caller knows.
enum class Result {
    ok,
    allocated,          // the device is taken
    badFormat,          // the wave format is not one the mixer plays
    bufferTooSmall,     // the requested buffer cannot hold the format
    controlUnavailable, // a control the buffer was not made with
    ds8Required,        // a newer interface was needed
    invalidCall,        // the call makes no sense in the object's state
    invalidParam,       // an argument out of its range
    noAggregation,      // aggregation is not supported
    outOfMemory,        // the samples could not be allocated
    uninitialized,      // the mixer is gone or was never opened
    unsupported,        // the operation is not offered
};

} // namespace audio
} // namespace platform
