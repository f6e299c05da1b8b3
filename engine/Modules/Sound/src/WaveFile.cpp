#include "WaveFile.h"

#include <cstdint>
#include <cstring>

namespace Tarvik {
namespace Sound {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// An extensible format chunk names its sample format by a GUID at byte 24 of
// its body; PCM is this one.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint64_t kExtensibleFormatLength = 40;

std::uint32_t u32At(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t u16At(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

bool parseWave(const unsigned char* file, int size, WaveData* wave)
{
    if (!file || size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) {
        return false;
    }
    const std::uint64_t end = static_cast<std::uint64_t>(size);
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    std::uint64_t sampleBytes = 0;

    // Chunks follow each other as RIFF lays them out: an 8-byte header, the
    // body, and a pad byte after a body of odd length. Positions are 64-bit
    // so that no claimed length can wrap them.
    std::uint64_t pos = 12;
    while (pos + 8 <= end && !(haveFormat && samples)) {
        const unsigned char* chunk = file + pos;
        std::uint64_t length = u32At(chunk + 4);
        std::uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (length < 16 || body + 16 > end) {
                return false;
            }
            const unsigned char* f = file + body;
            std::uint16_t tag = u16At(f);
            if (tag == kFormatExtensible) {
                if (length < kExtensibleFormatLength || body + kExtensibleFormatLength > end ||
                    std::memcmp(f + 24, kPcmSubFormat, sizeof(kPcmSubFormat)) != 0) {
                    return false;
                }
            } else if (tag != kFormatPcm) {
                return false;
            }
            wave->format.channels = u16At(f + 2);
            wave->format.samplesPerSecond = static_cast<int>(u32At(f + 4) & 0x7fffffffu);
            wave->format.bitsPerSample = u16At(f + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
            samples = file + body;
            sampleBytes = length < end - body ? length : end - body;
        }
        pos = body + length + (length & 1);
    }
    if (!haveFormat || !samples || !platform::audio::isPlayable(wave->format)) {
        return false;
    }
    // A trailing partial frame is not a sample the mixer could play.
    int blockAlign = wave->format.blockAlign();
    wave->samples = samples;
    wave->bytes = static_cast<int>(sampleBytes - sampleBytes % static_cast<std::uint64_t>(blockAlign));
    return wave->bytes > 0;
}

} // namespace Sound
} // namespace Tarvik
