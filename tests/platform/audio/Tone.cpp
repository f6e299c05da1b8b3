/*
 * Makes sine tones as raw PCM bytes for audio tests and measures 16-bit output by its peak and its
 * sign changes. A tone of known amplitude and frequency can so be compared with what comes out.
 */
#include "Tone.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace test_audio {

std::vector<unsigned char> sineBytes(const platform::audio::Format& format, double frequency, double amplitude,
                                     int frames)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(frames * format.blockAlign()));
    for (int i = 0; i < frames; ++i) {
        double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / format.samplesPerSecond);
        for (int channel = 0; channel < format.channels; ++channel) {
            if (format.bitsPerSample == 8) {
                // Amplitude is in 16-bit units; 8-bit PCM is unsigned around 128, so 16384 becomes
                // 64 + 128 = 192.
                bytes.push_back(static_cast<unsigned char>(std::lround(value / 256.0) + 128));
            } else {
                // Going through uint16_t keeps the shift free of sign bits: -2 is 0xFFFE, stored
                // low byte first as FE FF.
                auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value)));
                bytes.push_back(static_cast<unsigned char>(sample & 0xff));
                bytes.push_back(static_cast<unsigned char>(sample >> 8));
            }
        }
    }
    return bytes;
}

Measure measure(const std::int16_t* frames, int count)
{
    Measure result;
    int sign = 0;
    for (int i = 0; i < count; ++i) {
        result.peak = std::max(result.peak, std::abs(static_cast<int>(frames[i])));
        // Zeros keep the last sign: 5, 0, -3 is one crossing and 5, 0, 3 none.
        int s = frames[i] > 0 ? 1 : frames[i] < 0 ? -1 : 0;
        if (s != 0) {
            if (sign != 0 && s != sign) {
                ++result.zeroCrossings;
            }
            sign = s;
        }
    }
    return result;
}

} // namespace test_audio
