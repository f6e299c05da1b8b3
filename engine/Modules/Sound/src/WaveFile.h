#pragma once

#include "platform/audio/Format.h"

namespace Tarvik {
namespace Sound {

// The PCM format and the samples found in a WAV file's bytes.
struct WaveData {
    platform::audio::Format format;
    const unsigned char* samples = nullptr;
    int bytes = 0; // whole frames only
};

// Walks the RIFF chunks of a WAVE file for "fmt " and "data". False when the
// bytes are not a WAVE file the mixer plays: no "fmt " or "data" chunk, a
// format other than 8- or 16-bit PCM with one or two channels (plain, or
// extensible with the PCM sub-format), or no whole
// frame of samples. A "data" chunk longer than the file keeps what is there.
// Never reads outside the given bytes.
bool parseWave(const unsigned char* file, int size, WaveData* wave);

} // namespace Sound
} // namespace Tarvik
