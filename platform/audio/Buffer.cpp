/*
 * Plays a block of samples into a running sum at the mixer's output rate, while callers may move,
 * loop, scale or rewrite it. play, stop and the setters change the state that mixInto reads for
 * each output frame as it advances mPosition by mStep. The mutex in the shared MixerCore guards
 * that state and the sample bytes; arguments are checked against constant members before it is
 * taken. mixInto and writeCursorLocked do not lock and need the caller to hold it.
 */
#include "platform/audio/Buffer.h"

#include "platform/audio/MixerCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace audio {

namespace {

// Positions keep the whole frame in the upper 32 bits and the fraction in the lower 32, which
// kFractionScale turns into a value from 0 to 1.
constexpr int kFractionBits = 32;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

float gainOf(int volume)
{
    // Hundredths of a decibel to an amplitude factor; the bottom of the range
    // is silence rather than -100 dB.
    if (volume <= kSilentVolume) {
        return 0.0f;
    }
    // A volume of -2000 is -20 dB and gives a factor of 0.1; 0 gives 1.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

} // namespace

// mBytes is taken from the member mSamples because the parameter has been moved from by then.
// mStep is the ratio of the rates: 22050 into an output of 44100 gives 2^31, half a frame per
// output frame.
Buffer::Buffer(std::shared_ptr<MixerCore> core, const Format& format, std::shared_ptr<Samples> samples, int volume)
    : mCore(std::move(core)), mFormat(format), mSamples(std::move(samples)), mBytes(static_cast<int>(mSamples->size())),
      mFrames(mBytes / format.blockAlign()),
      mStep((static_cast<std::uint64_t>(format.samplesPerSecond) << kFractionBits) /
            static_cast<std::uint64_t>(mCore->outputRate)),
      mPosition(0), mVolume(volume), mGain(gainOf(volume)), mPlaying(false), mLooping(false)
{
    // The mixer registers the buffer; see Mixer::createBuffer.
}

Buffer::~Buffer()
{
    // Leaving the list under the lock keeps the mixer from reaching a buffer that is being
    // destroyed.
    std::lock_guard lock(mCore->mutex);
    auto& buffers = mCore->buffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), this), buffers.end());
}

Result Buffer::play(bool looping)
{
    std::lock_guard lock(mCore->mutex);
    mPlaying = true;
    mLooping = looping;
    return Result::ok;
}

Result Buffer::stop()
{
    std::lock_guard lock(mCore->mutex);
    mPlaying = false;
    return Result::ok;
}

Result Buffer::setCurrentPosition(int offset)
{
    // With 4-byte frames, offset 10 becomes frame 2. An offset inside a trailing partial frame is
    // refused, so the cursor stays on a frame that can be played.
    if (offset < 0 || offset / mFormat.blockAlign() >= mFrames) {
        return Result::invalidParam;
    }
    std::lock_guard lock(mCore->mutex);
    mPosition = static_cast<std::uint64_t>(offset / mFormat.blockAlign()) << kFractionBits;
    return Result::ok;
}

Result Buffer::getCurrentPosition(int* play, int* write) const
{
    std::lock_guard lock(mCore->mutex);
    if (play) {
        *play = static_cast<int>(mPosition >> kFractionBits) * mFormat.blockAlign();
    }
    if (write) {
        *write = writeCursorLocked();
    }
    return Result::ok;
}

int Buffer::writeCursorLocked() const
{
    int frame = static_cast<int>(mPosition >> kFractionBits);
    if (mPlaying) {
        // The frames of this buffer that the device's look-ahead will consume.
        std::uint64_t ahead =
            (static_cast<std::uint64_t>(mCore->lookAheadFrames) * mStep + kFractionMask) >> kFractionBits;
        // Capped one frame short of a full turn, or the write cursor could land on or pass the
        // play cursor: in 100 frames, frame 10 gives at most (10 + 99) % 100 = 9.
        ahead = std::min<std::uint64_t>(ahead, static_cast<std::uint64_t>(mFrames - 1));
        frame = static_cast<int>((static_cast<std::uint64_t>(frame) + ahead) % static_cast<std::uint64_t>(mFrames));
    }
    return frame * mFormat.blockAlign();
}

Result Buffer::getStatus(unsigned* status) const
{
    if (!status) {
        return Result::invalidParam;
    }
    std::lock_guard lock(mCore->mutex);
    *status = (mPlaying ? kStatusPlaying : 0u) | (mPlaying && mLooping ? kStatusLooping : 0u);
    return Result::ok;
}

Result Buffer::setVolume(int volume)
{
    if (volume < kSilentVolume || volume > kFullVolume) {
        return Result::invalidParam;
    }
    // Worked out before locking, so the mixer does not wait for pow.
    float gain = gainOf(volume);
    std::lock_guard lock(mCore->mutex);
    mVolume = volume;
    mGain = gain;
    return Result::ok;
}

Result Buffer::getVolume(int* volume) const
{
    if (!volume) {
        return Result::invalidParam;
    }
    std::lock_guard lock(mCore->mutex);
    *volume = mVolume;
    return Result::ok;
}

bool Buffer::isRangeValid(int offset, int bytes) const
{
    return offset >= 0 && offset < mBytes && bytes >= 0 && bytes <= mBytes;
}

Result Buffer::write(int offset, const void* data, int bytes)
{
    if (!isRangeValid(offset, bytes) || (bytes > 0 && !data)) {
        return Result::invalidParam;
    }
    const auto* source = static_cast<const unsigned char*>(data);
    // In 100 bytes, 30 written at offset 90 split into 10 at the end and 20 from the start. A
    // range that fits leaves the second copy empty, and isRangeValid's limit on bytes means one
    // wrap is enough.
    int first = std::min(bytes, mBytes - offset);
    std::lock_guard lock(mCore->mutex);
    std::memcpy(mSamples->data() + offset, source, static_cast<std::size_t>(first));
    std::memcpy(mSamples->data(), source + first, static_cast<std::size_t>(bytes - first));
    return Result::ok;
}

Result Buffer::fill(int offset, int bytes, unsigned char value)
{
    if (!isRangeValid(offset, bytes)) {
        return Result::invalidParam;
    }
    int first = std::min(bytes, mBytes - offset);
    std::lock_guard lock(mCore->mutex);
    std::memset(mSamples->data() + offset, value, static_cast<std::size_t>(first));
    std::memset(mSamples->data(), value, static_cast<std::size_t>(bytes - first));
    return Result::ok;
}

float Buffer::frameValue(int frame) const
{
    // One frame as a mono value on the 16-bit scale: 8-bit samples are
    // unsigned around 128, stereo is the mean of its two sides.
    const unsigned char* p = mSamples->data() + static_cast<std::size_t>(frame) * mFormat.blockAlign();
    float value = 0.0f;
    for (int channel = 0; channel < mFormat.channels; ++channel) {
        if (mFormat.bitsPerSample == 8) {
            // 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
            value += static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
        } else {
            auto sample = static_cast<std::int16_t>(static_cast<unsigned>(p[channel * 2]) |
                                                    (static_cast<unsigned>(p[channel * 2 + 1]) << 8));
            value += static_cast<float>(sample);
        }
    }
    return value / static_cast<float>(mFormat.channels);
}

void Buffer::mixInto(float* sum, int frames)
{
    const std::uint64_t end = static_cast<std::uint64_t>(mFrames) << kFractionBits;
    for (int n = 0; n < frames && mPlaying; ++n) {
        int frame = static_cast<int>(mPosition >> kFractionBits);
        int next = frame + 1;
        // The last frame blends toward the first when looping and toward itself otherwise, so no
        // read passes the end.
        if (next == mFrames) {
            next = mLooping ? 0 : frame;
        }
        float s0 = frameValue(frame);
        float s1 = frameValue(next);
        float t = static_cast<float>(mPosition & kFractionMask) * kFractionScale;
        sum[n] += (s0 + (s1 - s0) * t) * mGain;

        mPosition += mStep;
        if (mPosition >= end) {
            if (mLooping) {
                // The remainder keeps what ran past the end, so 100.5 in a loop of 100 frames
                // resumes at 0.5, and it also covers a step longer than the whole buffer.
                mPosition %= end;
            } else {
                // A buffer played once stops at its end, rewound as a fresh one.
                mPlaying = false;
                mPosition = 0;
            }
        }
    }
}

} // namespace audio
} // namespace platform
