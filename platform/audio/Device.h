#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/Result.h"

#include <memory>

namespace platform {
namespace audio {

// The sound card: an SDL audio device playing 16-bit mono at 44 100 Hz, fed
// from its callback thread by the mixer it owns. When no real device can be
// opened it falls back to SDL's dummy driver, so a machine without sound
// still runs (silently) instead of stopping.
class Device {
public:
    // Null with the reason in *result when not even the dummy driver opens.
    static std::unique_ptr<Device> open(Result* result);

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    // Stops the callback first, then lets the mixer go.
    ~Device();

    Mixer& mixer() { return *mMixer; }
    // The SDL driver in use ("pulseaudio", "dummy", "disk", ...).
    const char* driverName() const;

private:
    Device() = default;
    // Initialises SDL audio and opens the default output, paused; 0 on
    // failure, with the subsystem shut again.
    unsigned openOutput(int* frames);
    static void callback(void* device, unsigned char* stream, int bytes);

    std::unique_ptr<Mixer> mMixer;
    unsigned mDeviceId = 0;
};

} // namespace audio
} // namespace platform
