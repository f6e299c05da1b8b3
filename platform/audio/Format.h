#pragma once

namespace platform {
namespace audio {

// PCM sample format of a buffer: 1 or 2 interleaved channels of 8-bit unsigned
// or 16-bit signed little-endian samples at any rate the mixer can resample.
struct Format {
    int channels = 1;
    int samplesPerSecond = 44100;
    int bitsPerSample = 16;

    int blockAlign() const { return channels * bitsPerSample / 8; }
    int bytesPerSecond() const { return blockAlign() * samplesPerSecond; }
};

// The rates a buffer may have, as DirectSound bounds them.
constexpr int kMinSamplesPerSecond = 100;
constexpr int kMaxSamplesPerSecond = 200000;

// True for a format the mixer plays; anything else is refused with badFormat.
bool isPlayable(const Format& format);

// Buffer volume in hundredths of a decibel: 0 is the samples as they are,
// kSilentVolume is silence; anything outside the two is refused.
constexpr int kSilentVolume = -10000;
constexpr int kFullVolume = 0;

// The primary output: what the device plays, mixed from every buffer.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 1;

// Buffer status bits.
constexpr unsigned kStatusPlaying = 0x1;
constexpr unsigned kStatusLooping = 0x4;

} // namespace audio
} // namespace platform
