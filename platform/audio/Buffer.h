#pragma once

#include "platform/audio/Format.h"
#include "platform/audio/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
namespace audio {

struct MixerCore;

// A secondary buffer: samples in its own format, a play cursor, a loop flag,
// a status and a volume. Made by Mixer::createBuffer or Mixer::duplicate; a
// duplicate shares the samples but keeps its own cursor, volume and status.
// Every call may come from any thread: the mixer's lock covers each one.
class Buffer {
public:
    using Samples = std::vector<unsigned char>;

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer();

    const Format& format() const { return mFormat; }
    // Bytes of samples. Bytes after the last whole frame are never played.
    int size() const { return mBytes; }

    // Plays from the play cursor, once to the end or round and round.
    Result play(bool looping);
    // Stops where the cursor is.
    Result stop();
    // Moves the play cursor to a byte offset (rounded down to a whole frame).
    Result setCurrentPosition(int offset);
    // The play cursor (the next frame to mix) and the write cursor (the first
    // byte that may be written without racing the mixer; equal to the play
    // cursor while stopped), both in bytes. Either pointer may be null.
    Result getCurrentPosition(int* play, int* write) const;
    Result getStatus(unsigned* status) const;
    // kSilentVolume..kFullVolume; any other value is refused and the old one kept.
    Result setVolume(int volume);
    Result getVolume(int* volume) const;

    // Copies bytes into the samples at offset, wrapping at the end as a ring
    // does; fill writes one value into every byte of the range instead. Both
    // refuse ranges longer than the buffer or offsets outside it.
    Result write(int offset, const void* data, int bytes);
    Result fill(int offset, int bytes, unsigned char value);

private:
    friend class Mixer;

    Buffer(std::shared_ptr<MixerCore> core, const Format& format, std::shared_ptr<Samples> samples, int volume);

    // Under the mixer's lock: adds this buffer's next frames to the sum.
    void mixInto(float* sum, int frames);
    float frameValue(int frame) const;
    int writeCursorLocked() const;
    bool isRangeValid(int offset, int bytes) const;

    const std::shared_ptr<MixerCore> mCore;
    const Format mFormat;
    const std::shared_ptr<Samples> mSamples;
    const int mBytes;
    const int mFrames;
    // Frames advanced per output frame, 32.32 fixed point, so the cursor
    // moves the same on every machine.
    const std::uint64_t mStep;
    std::uint64_t mPosition; // play cursor in frames, 32.32 fixed point
    int mVolume;
    float mGain;
    bool mPlaying;
    bool mLooping;
};

} // namespace audio
} // namespace platform
