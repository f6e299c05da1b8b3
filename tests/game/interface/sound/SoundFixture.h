#pragma once

#include "OggWriter.h"

#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_interface_sound {

// A sine of `frames` frames at the amplitude, the same on every channel.
SoundMaker::Pcm sine(double frequency, int frames, int amplitude, int channels = 1, int rate = 44100);
// Every sample of a 16-bit little-endian byte run.
std::vector<std::int16_t> samplesOf(const char* bytes, int count);

// The largest step between neighbouring samples, and the longest run of
// samples below a level.
int largestStep(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to);
std::size_t longestQuietRun(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int level);

// The engine below the interface's sound (worker pool, files from a folder of
// the test's own that is the working directory, the resource cache, the
// sound module on a mixer the test pumps itself, unless a test opens the
// audio device), with the music and sound-effect singletons left to tests.
class SoundTest : public testing::Test {
protected:
    static constexpr int kLookAhead = 1024;

    void SetUp() override;
    void TearDown() override;

    // Starts the sound module on the audio device instead of the mixer.
    void useDevice();

    // Writes a file under the test's folder (folders made as needed).
    void put(const std::string& name, const std::vector<unsigned char>& bytes);
    void put(const std::string& name, const std::string& text);

    std::vector<std::int16_t> pump(int frames);

    platform::audio::Mixer mMixer{44100, kLookAhead};
    std::string mFolder;
    std::string mPrevious;
};

} // namespace test_interface_sound
