#include "interface/music/BGMStream.h"

#include <algorithm>
#include <cstring>

namespace BGMStream {

int32_t decibels(int32_t n)
{
    // Each quotient is rounded to a 32-bit float, so 10 steps give exactly -50.
    const float step = 1.0717734098434448f;
    float b = -100.0f;
    for (int32_t i = 0; i < n && b <= -1.0f; ++i) {
        b = b / step;
    }
    return static_cast<int32_t>(b);
}

bool isPlayable(int32_t channels, int32_t rate)
{
    return channels >= 1 && channels <= 2 && rate >= 8000 && rate <= 192000;
}

int32_t scaledVolume(int32_t volume, float factor)
{
    // Every step past kLoudest sounds at 0 dB and every one below 1 at -100 dB,
    // so the bounds change nothing heard and keep the conversion in range.
    const float scaled = static_cast<float>(volume) * factor;
    if (!(scaled >= 0.0f)) {
        return 0;
    }
    return scaled >= float(kLoudest) ? kLoudest : static_cast<int32_t>(scaled);
}

int32_t queuedBytes(int32_t playCursor, int32_t writePosition)
{
    return writePosition >= playCursor ? writePosition - playCursor : kRingSize - (playCursor - writePosition);
}

int32_t pieceLength(int32_t writePosition, int32_t remaining)
{
    return std::min(remaining, kRingSize - writePosition);
}

int32_t crossFadeBytes(int32_t bytesPerSecond, double seconds, int32_t loopPoint, int32_t frameBytes)
{
    double wanted = static_cast<double>(bytesPerSecond) * seconds;
    int32_t fade = wanted > 0.0 ? static_cast<int32_t>(std::min(wanted, double(kBlockSize))) : 0;
    fade = std::min(fade, loopPoint);
    fade = std::min(fade, kBlockSize - loopPoint);
    if (frameBytes > 0) {
        fade -= fade % frameBytes;
    }
    return std::max(fade, 0);
}

int32_t crossFade(char* block, int32_t size, int32_t loopPoint, int32_t fadeBytes)
{
    // The fade may not reach past the decoded bytes after the loop point.
    fadeBytes = std::min(fadeBytes, size - loopPoint);
    fadeBytes -= fadeBytes % 2;
    if (fadeBytes <= 0) {
        return size;
    }
    const int32_t start = loopPoint - fadeBytes;
    for (int32_t i = 0; i < fadeBytes; i += 2) {
        int16_t out;
        int16_t in;
        std::memcpy(&out, block + start + i, 2);
        std::memcpy(&in, block + loopPoint + i, 2);
        const float t = static_cast<float>(i) / static_cast<float>(fadeBytes);
        const int16_t mixed = static_cast<int16_t>((1.0f - t) * out + t * in);
        std::memcpy(block + start + i, &mixed, 2);
    }
    std::memmove(block + loopPoint, block + loopPoint + fadeBytes, size - loopPoint - fadeBytes);
    return size - fadeBytes;
}

} // namespace BGMStream
