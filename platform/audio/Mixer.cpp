/*
 * Hands out buffers and sums them into 16-bit output frames. createBuffer and duplicate check
 * their arguments, then go through adopt, which lists the new buffer in the shared MixerCore; mix
 * walks that list and has each buffer add itself to a float scratch array. The core's mutex guards
 * the list, the scratch and the primary format, so a mix never overlaps with adopt entering a
 * buffer.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/MixerCore.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace platform {
namespace audio {

Mixer::Mixer(int outputRate, int lookAheadFrames) : mCore(std::make_shared<MixerCore>())
{
    mCore->outputRate = outputRate > 0 ? outputRate : kOutputRate;
    mCore->lookAheadFrames = std::max(lookAheadFrames, 0);
    mCore->primaryFormat = Format{kOutputChannels, mCore->outputRate, 16};
}

Mixer::~Mixer() = default;

Result Mixer::createBuffer(const Format& format, int bytes, std::unique_ptr<Buffer>* buffer)
{
    if (!buffer) {
        return Result::invalidParam;
    }
    if (!isPlayable(format)) {
        return Result::badFormat;
    }
    // One whole frame is the least a buffer may hold: 16-bit stereo has a blockAlign of 4, so 3
    // bytes are refused.
    if (bytes < format.blockAlign()) {
        return Result::invalidParam;
    }
    return adopt(format, nullptr, bytes, kFullVolume, buffer);
}

Result Mixer::duplicate(const Buffer& original, std::unique_ptr<Buffer>* copy)
{
    // The copy joins this mixer's list, so an original tied to another core is refused.
    if (!copy || original.mCore != mCore) {
        return Result::invalidParam;
    }
    int volume = 0;
    original.getVolume(&volume);
    return adopt(original.mFormat, original.mSamples, original.mBytes, volume, copy);
}

Result Mixer::adopt(const Format& format, std::shared_ptr<Buffer::Samples> samples, int bytes, int volume,
                    std::unique_ptr<Buffer>* buffer)
{
    try {
        if (!samples) {
            samples = std::make_shared<Buffer::Samples>(static_cast<std::size_t>(bytes));
        }
        buffer->reset(new Buffer(mCore, format, std::move(samples), volume));
        // Taken inside the try, so a failed push_back releases the lock by unwinding before the
        // handler destroys the buffer.
        std::lock_guard lock(mCore->mutex);
        mCore->buffers.push_back(buffer->get());
    } catch (const std::bad_alloc&) {
        buffer->reset();
        return Result::outOfMemory;
    }
    return Result::ok;
}

Result Mixer::setPrimaryFormat(const Format& format)
{
    if (!isPlayable(format)) {
        return Result::badFormat;
    }
    std::lock_guard lock(mCore->mutex);
    mCore->primaryFormat = format;
    return Result::ok;
}

Format Mixer::primaryFormat() const
{
    std::lock_guard lock(mCore->mutex);
    return mCore->primaryFormat;
}

void Mixer::mix(std::int16_t* out, int frames)
{
    if (frames <= 0) {
        return;
    }
    std::lock_guard lock(mCore->mutex);
    auto& sum = mCore->sum;
    if (sum.size() < static_cast<std::size_t>(frames)) {
        sum.resize(static_cast<std::size_t>(frames));
    }
    std::fill(sum.begin(), sum.begin() + frames, 0.0f);
    for (Buffer* buffer : mCore->buffers) {
        buffer->mixInto(sum.data(), frames);
    }
    for (int n = 0; n < frames; ++n) {
        // Clamping waits for the full sum, so buffers may overshoot in between: 30000 + 10000 -
        // 15000 gives 25000, while 30000 + 10000 alone is cut to 32767.
        float value = std::clamp(std::nearbyint(sum[static_cast<std::size_t>(n)]), -32768.0f, 32767.0f);
        out[n] = static_cast<std::int16_t>(value);
    }
}

int Mixer::outputRate() const
{
    return mCore->outputRate;
}

int Mixer::lookAheadFrames() const
{
    return mCore->lookAheadFrames;
}

} // namespace audio
} // namespace platform
