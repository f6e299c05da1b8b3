#pragma once

#include "platform/audio/Buffer.h"
#include "platform/audio/Format.h"
#include "platform/audio/Result.h"

#include <cstdint>
#include <memory>

namespace platform {
namespace audio {

// The software mixer behind the audio device: it keeps every buffer and, each
// time it is pumped, sums the playing ones (resampled linearly to the output
// rate, stereo folded to mono, scaled by their volume) into 16-bit mono
// frames. It knows nothing of a device, so tests pump it by hand.
//
// Buffers hold the mixer's shared state, so a buffer outliving its mixer is
// safe (it is simply never mixed again).
class Mixer {
public:
    // lookAheadFrames: output frames the device holds ahead of what is heard;
    // the write cursors of playing buffers lead their play cursors by as much.
    explicit Mixer(int outputRate = kOutputRate, int lookAheadFrames = 1024);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    // A stopped buffer of `bytes` zero bytes (at least one frame) at volume 0.
    Result createBuffer(const Format& format, int bytes, std::unique_ptr<Buffer>* buffer);
    // A stopped buffer at position 0 sharing the original's samples, starting
    // at the original's volume.
    Result duplicate(const Buffer& original, std::unique_ptr<Buffer>* copy);

    // The primary buffer's format. The output stays 16-bit mono at the
    // device's rate whatever is asked: only valid formats are accepted.
    Result setPrimaryFormat(const Format& format);
    Format primaryFormat() const;

    // Mixes the next `frames` output frames into out.
    void mix(std::int16_t* out, int frames);

    int outputRate() const;
    int lookAheadFrames() const;

private:
    // Makes a buffer on the given samples (new zeros of `bytes` when null)
    // and enters it in the mix.
    Result adopt(const Format& format, std::shared_ptr<Buffer::Samples> samples, int bytes, int volume,
                 std::unique_ptr<Buffer>* buffer);

    std::shared_ptr<MixerCore> mCore;
};

} // namespace audio
} // namespace platform
