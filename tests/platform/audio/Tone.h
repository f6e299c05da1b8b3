#pragma once

#include "platform/audio/Format.h"

#include <cstdint>
#include <vector>

namespace test_audio {

// PCM bytes of a sine tone in the given format, every channel alike.
std::vector<unsigned char> sineBytes(const platform::audio::Format& format, double frequency, double amplitude,
                                     int frames);

// Level and pitch of mixed output.
struct Measure {
    int peak = 0;
    int zeroCrossings = 0; // sign changes from one frame to the next
};
Measure measure(const std::int16_t* frames, int count);

} // namespace test_audio
