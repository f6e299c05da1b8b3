/*
 * Gates a format by channel count, sample size and rate, both rate bounds included, so zero or
 * negative fields are refused.
 */
#include "platform/audio/Format.h"

namespace platform {
namespace audio {

bool isPlayable(const Format& format)
{
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.samplesPerSecond >= kMinSamplesPerSecond && format.samplesPerSecond <= kMaxSamplesPerSecond;
}

} // namespace audio
} // namespace platform
