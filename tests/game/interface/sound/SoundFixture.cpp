/*
 * Builds the surroundings the sound tests run in and the helpers that make and measure samples.
 * SetUp enters a fresh temporary folder and starts the managers from the lowest layer up; TearDown
 * takes them down in reverse and removes the folder. Tests put files into that folder, open them
 * by relative name and pull sound out of the mixer with pump.
 */
#include "SoundFixture.h"

#include "ManagerImpl.h"

#include "foundation/files/ResourceCache.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace test_interface_sound {

SoundMaker::Pcm sine(double frequency, int frames, int amplitude, int channels, int rate)
{
    SoundMaker::Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    for (int i = 0; i < frames; ++i) {
        // The phase comes from the frame index rather than a running sum, so rounding errors don't
        // build up over a long tone. The amplitude must fit 16 bits.
        const auto v = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate)));
        for (int c = 0; c < channels; ++c) {
            pcm.samples.push_back(v);
        }
    }
    return pcm;
}

// The count is in bytes, and an odd last byte is dropped: 5 bytes give 2 samples.
std::vector<std::int16_t> samplesOf(const char* bytes, int count)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(count / 2));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Without the unsigned casts a low byte of 0x80 or more would be sign-extended over the
        // high byte: FF 00 would give -1 instead of 255.
        out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return out;
}

int largestStep(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int step = 0;
    // Both samples of a pair lie inside the range, whose end is exclusive and cut to the vector;
    // fewer than two samples give 0.
    for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    }
    return step;
}

std::size_t longestQuietRun(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int level)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) {
        // A sample exactly at the level ends the run.
        run = std::abs(samples[i]) < level ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

void SoundTest::SetUp()
{
    std::string pattern = testing::TempDir() + "interface-sound-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mFolder = pattern;
    mPrevious = std::filesystem::current_path().string();
    std::filesystem::current_path(mFolder);
    gDebugStream.create();
    Tarvik::Threading::Manager::create(1);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    // Missing and damaged files are among the test cases, so a failed load must not end the
    // program.
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    Tarvik::Sound::createManagerOnMixer(mMixer);
    ResourceCache::create();
}

void SoundTest::TearDown()
{
    // The cache holds wave handles, so it goes before the sound module.
    ResourceCache::destroy();
    Tarvik::Sound::Manager::destroy();
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
    // Leaves the folder before it is removed. The error code keeps a failed removal from throwing.
    std::filesystem::current_path(mPrevious);
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

void SoundTest::useDevice()
{
    Tarvik::Sound::Manager::destroy();
    Tarvik::Sound::Manager::create(nullptr);
}

void SoundTest::put(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::filesystem::path path = std::filesystem::path(mFolder) / name;
    std::filesystem::create_directories(path.parent_path());
    // The stream closes on return, so the whole file is on disk before a test opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SoundTest::put(const std::string& name, const std::string& text)
{
    put(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<std::int16_t> SoundTest::pump(int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    // On the mixer, playback advances by just the frames asked for here: 4410 are a tenth of a
    // second.
    mMixer.mix(out.data(), frames);
    return out;
}

} // namespace test_interface_sound
