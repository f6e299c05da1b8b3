#pragma once

#include <cstdint>
#include <vector>

namespace SoundMaker {

// Interleaved 16-bit samples.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// An Ogg Vorbis file of the samples (variable bit rate at quality -1 .. 10,
// in tenths), with a fixed stream serial so that a source always gives the
// same file. Empty when the encoder refuses the format.
std::vector<unsigned char> oggFile(const Pcm& pcm, int qualityTenths = 4);

} // namespace SoundMaker
