#include "SoundFixture.h"

#include "interface/music/OggBGM.h"

#include "OggWriter.h"

#include "platform/system/Clock.h"

#include "Tarvik/Threading/Sleep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <time.h>
#include <unistd.h>
#include <vector>

using test_interface_sound::largestStep;
using test_interface_sound::longestQuietRun;
using test_interface_sound::sine;
using test_interface_sound::SoundTest;

namespace {

std::string gCapture;

// The system's own monotonic seconds, for a safety deadline that the
// replaced clock must not move.
std::time_t secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec;
}

// The time of what has been mixed: the frames the driver has written, 16-bit
// mono at 44 100 a second. The driver keeps the wall clock's pace only while
// it gets the processor when it asks; on a busy machine it falls behind. On
// this clock the fade's second is a second of what is heard, however busy
// the machine.
std::uint32_t mixedClock()
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(gCapture, error);
    return error ? 0u : static_cast<std::uint32_t>(bytes / 2 * 1000 / 44100);
}

// The music task on the worker pool, heard through SDL's disk driver, which
// writes what is mixed, at the pace of a sound card, to a file the test
// follows.
class DiskDriverTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        mCapture = mFolder + "/mix.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mCapture.c_str(), 1);
        useDevice();
        mIn.open(mCapture, std::ios::binary);
        ASSERT_TRUE(mIn.is_open());
        gCapture = mCapture;
        platform::setClockSource(mixedClock);
    }

    void TearDown() override
    {
        platform::setClockSource(nullptr);
        mIn.close();
        SoundTest::TearDown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Reads what the driver has written so far onto mHeard.
    void follow()
    {
        char chunk[8192];
        for (;;) {
            mIn.read(chunk + mOdd, sizeof(chunk) - mOdd);
            const std::streamsize got = mIn.gcount() + mOdd;
            mIn.clear();
            if (got < 2) {
                mOdd = static_cast<int>(got);
                return;
            }
            const auto part = test_interface_sound::samplesOf(chunk, static_cast<int>(got));
            mHeard.insert(mHeard.end(), part.begin(), part.end());
            mOdd = static_cast<int>(got % 2);
            if (mOdd) {
                chunk[0] = chunk[got - 1];
            }
        }
    }

    // Follows the capture until `frames` more have been heard (at most 20 s).
    void hear(std::size_t frames)
    {
        const std::size_t until = mHeard.size() + frames;
        const std::time_t deadline = secondsNow() + 20;
        while (mHeard.size() < until && secondsNow() < deadline) {
            Tarvik::Threading::sleep(5);
            follow();
        }
        ASSERT_GE(mHeard.size(), until);
    }

    // Follows the capture until the music is heard (the device may play
    // silence while the task starts); gives the first loud frame.
    std::size_t hearStart()
    {
        for (int i = 0; i < 400 && firstAbove(0, 1000) == mHeard.size(); ++i) {
            hear(441);
        }
        EXPECT_LT(firstAbove(0, 1000), mHeard.size());
        return firstAbove(0, 1000);
    }

    // The first frame from `from` on whose level passes `level`.
    std::size_t firstAbove(std::size_t from, int level) const
    {
        for (std::size_t i = from; i < mHeard.size(); ++i) {
            if (std::abs(mHeard[i]) > level) {
                return i;
            }
        }
        return mHeard.size();
    }

    std::string mCapture;
    std::ifstream mIn;
    int mOdd = 0;
    std::vector<std::int16_t> mHeard;
};

// A one-second tone looped to its start, its end in phase with the loop:
// across the loop point the capture holds one unbroken tone.
TEST_F(DiskDriverTest, ALoopingTrackPlaysAcrossItsLoopPointWithoutAGapOrAClick)
{
    const int frames = 44105; // in phase with the start after the 2205-frame cross-fade
    put("bgm/bgm.txt", std::string("a{ file a; loop 0; }"));
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, frames, 8000)));
    OggBGM music;
    music.setVolume(100);
    music.play("a");
    const std::size_t start = hearStart();
    if (mHeard.size() < start + 3 * 44100) {
        hear(start + 3 * 44100 - mHeard.size());
    }
    // Two loop points lie in the three seconds from the start.
    EXPECT_LT(largestStep(mHeard, start + 10, start + 3 * 44100), 700);
    EXPECT_LT(longestQuietRun(mHeard, start + 10, start + 3 * 44100, 100), 4u);
}

TEST_F(DiskDriverTest, AFadeTakesAboutOneSecond)
{
    put("bgm/bgm.txt", std::string("a{ file a; loop 0; }"));
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
    OggBGM music;
    music.setVolume(100);
    music.play("a");
    const std::size_t start = hearStart();
    // Half a second of the tone, then silence is asked for.
    if (mHeard.size() < start + 22050) {
        hear(start + 22050 - mHeard.size());
    }
    follow();
    const std::size_t request = mHeard.size();
    music.play("nothing");
    hear(2 * 44100);
    // Silent from about a second after the request on: below 1 % of the tone.
    std::size_t silent = request;
    for (std::size_t i = request; i < mHeard.size(); ++i) {
        if (std::abs(mHeard[i]) > 80) {
            silent = i + 1;
        }
    }
    const double seconds = static_cast<double>(silent - request) / 44100.0;
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 1.3);
    // It faded rather than stopped: half a second in it is still heard.
    const std::size_t half = request + 22050;
    EXPECT_GT(std::abs(mHeard[firstAbove(half, 1000)]), 1000);
    EXPECT_LT(firstAbove(half, 1000), half + 441);
}

} // namespace
