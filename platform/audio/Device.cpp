#include "platform/audio/Device.h"

#include "platform/system/Debug.h"

#include <SDL.h>

#include <string>

namespace platform {
namespace audio {

namespace {

// Frames per callback: about 23 ms at 44 100 Hz, the look-ahead of the mixer.
constexpr int kDeviceFrames = 1024;

} // namespace

unsigned Device::openOutput(int* frames)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = &Device::callback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the card wants, so the
    // mixer always produces exactly the primary format.
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    *frames = obtained.samples;
    return id;
}

std::unique_ptr<Device> Device::open(Result* result)
{
    std::unique_ptr<Device> device(new Device());
    int frames = 0;
    device->mDeviceId = device->openOutput(&frames);
    if (device->mDeviceId == 0) {
        std::string line = "audio : no sound device (" + std::string(SDL_GetError()) + "), playing silently\n";
        platform::debugOutput(line.c_str());
        // The hint outranks SDL_AUDIODRIVER only for this one attempt.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device->mDeviceId = device->openOutput(&frames);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (device->mDeviceId == 0) {
        if (result) {
            *result = Result::allocated;
        }
        return nullptr;
    }
    // The device opens paused, so the callback cannot run before the mixer exists.
    device->mMixer = std::make_unique<Mixer>(kOutputRate, frames);
    SDL_PauseAudioDevice(device->mDeviceId, 0);
    if (result) {
        *result = Result::ok;
    }
    return device;
}

Device::~Device()
{
    if (mDeviceId != 0) {
        // Closing waits for a running callback, so the mixer is idle after it.
        SDL_CloseAudioDevice(mDeviceId);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

const char* Device::driverName() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void Device::callback(void* device, unsigned char* stream, int bytes)
{
    auto* self = static_cast<Device*>(device);
    self->mMixer->mix(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

} // namespace audio
} // namespace platform
