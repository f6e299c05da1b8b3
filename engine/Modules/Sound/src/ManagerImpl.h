#pragma once

#include "platform/audio/Device.h"
#include "platform/audio/Mixer.h"

#include <memory>

namespace Tarvik {
namespace Sound {

// The module's state: the audio device and its mixer, which plays the part
// of the sound card's object that every buffer is made from.
class ManagerImpl {
public:
    // Opens the device and sets the primary output's format.
    ManagerImpl();
    // Runs on a mixer that the caller pumps itself, with no device.
    explicit ManagerImpl(platform::audio::Mixer& mixer);
    ~ManagerImpl();

    platform::audio::Mixer* mDirectSound;

private:
    void setPrimaryFormat();

    std::unique_ptr<platform::audio::Device> mDevice;
};

extern ManagerImpl* gManagerImpl;

// Tests build the module on a mixer they pump themselves; Manager::destroy
// takes it down as usual.
void createManagerOnMixer(platform::audio::Mixer& mixer);

} // namespace Sound
} // namespace Tarvik
