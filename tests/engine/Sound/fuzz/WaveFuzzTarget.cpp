#include "WaveFuzzTarget.h"

#include "WaveFile.h"

#include <climits>
#include <cstring>
#include <memory>

bool waveFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX) {
        return true;
    }
    // A copy of exactly the input's size, so that any read past it is caught.
    auto file = std::make_unique<unsigned char[]>(size ? size : 1);
    if (size) {
        std::memcpy(file.get(), data, size);
    }
    Tarvik::Sound::WaveData wave;
    if (!Tarvik::Sound::parseWave(file.get(), static_cast<int>(size), &wave)) {
        return true;
    }
    const unsigned char* end = file.get() + size;
    return wave.samples >= file.get() && wave.bytes > 0 && wave.bytes <= end - wave.samples &&
           wave.bytes % wave.format.blockAlign() == 0 && platform::audio::isPlayable(wave.format);
}
