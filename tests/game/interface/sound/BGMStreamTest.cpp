#include "SoundFixture.h"

#include "interface/music/BGMStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace BGMStream;
using test_interface_sound::samplesOf;

TEST(BGMStreamTest, VolumeStepsHalveTheAttenuationEveryTenSteps)
{
    const struct {
        int n;
        int decibels;
    } table[] = {{-99, -100}, {0, -100}, {10, -50}, {20, -25}, {30, -12}, {40, -6},  {50, -3},
                 {56, -2},    {57, -1},  {66, -1},  {67, 0},   {70, 0},   {100, 0},  {1000000, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(decibels(row.n), row.decibels) << "n = " << row.n;
    }
    // A track at half volume under the full base volume plays at step 50;
    // the unset base volume stays silent whatever the factor.
    EXPECT_EQ(decibels(scaledVolume(100, 0.5f)), -3);
    EXPECT_EQ(decibels(scaledVolume(-99, 0.5f)), -100);
    // A factor past any int the product could be plays loud, not silent.
    EXPECT_EQ(decibels(scaledVolume(100, 2147483647.0f)), 0);
    EXPECT_EQ(decibels(scaledVolume(10, 10.0f)), 0);
    EXPECT_EQ(decibels(scaledVolume(2147483647, 10.0f)), 0);
    EXPECT_EQ(decibels(scaledVolume(-2147483647, 10.0f)), -100);
}

TEST(BGMStreamTest, RingArithmetic)
{
    EXPECT_EQ(queuedBytes(0, 0), 0);
    EXPECT_EQ(queuedBytes(1000, 66536), 65536);
    EXPECT_EQ(queuedBytes(100000, 0), 31072);
    EXPECT_EQ(queuedBytes(131070, 2), 4);
    // A block from near the ring's end goes in two pieces.
    EXPECT_EQ(pieceLength(0, kBlockSize), kBlockSize);
    EXPECT_EQ(pieceLength(100000, kBlockSize), 31072);
    EXPECT_EQ(pieceLength(0, kBlockSize - 31072), kBlockSize - 31072);
}

TEST(BGMStreamTest, CrossFadeLengthIsCutToTheBlockAroundTheLoopPoint)
{
    const int stereo = 44100 * 4; // bytes per second
    EXPECT_EQ(crossFadeBytes(stereo, 0.05, 30000, 4), 8820);
    // Cut to the bytes before the loop point, then to whole frames.
    EXPECT_EQ(crossFadeBytes(stereo, 0.05, 1002, 4), 1000);
    // Cut to the room after it.
    EXPECT_EQ(crossFadeBytes(stereo, 0.05, kBlockSize - 2001, 4), 2000);
    EXPECT_EQ(crossFadeBytes(stereo, 0.0, 30000, 4), 0);
    EXPECT_EQ(crossFadeBytes(stereo, 0.05, 0, 4), 0);
}

namespace {

std::vector<char> block16(const std::vector<std::int16_t>& samples)
{
    std::vector<char> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

} // namespace

// Before the loop point the stream's end at 1000, after it the loop's start
// at -1000: over the fade the first falls as the second rises, and the block
// closes up by the fade's length.
TEST(BGMStreamTest, CrossFadeMixesTheEndIntoTheLoopAndClosesTheGap)
{
    std::vector<std::int16_t> samples(20, 1000);
    for (int i = 10; i < 20; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(-1000 - i);
    }
    std::vector<char> bytes = block16(samples);
    const int size = crossFade(bytes.data(), 40, 20, 8);
    ASSERT_EQ(size, 32);
    const auto out = samplesOf(bytes.data(), size);
    const std::vector<std::int16_t> expected = {
        1000, 1000, 1000, 1000, 1000, 1000,
        // (1 - t) * 1000 + t * (-1010 - k) for t = 0, 1/4, 2/4, 3/4
        1000, static_cast<std::int16_t>(0.75f * 1000 + 0.25f * -1011), static_cast<std::int16_t>(0.5f * 1000 + 0.5f * -1012),
        static_cast<std::int16_t>(0.25f * 1000 + 0.75f * -1013),
        // then the loop goes on after the faded-in part
        -1014, -1015, -1016, -1017, -1018, -1019};
    EXPECT_EQ(out, expected);
}

// A fade longer than what follows the loop point in a stream that ended
// there (a short block) mixes only what is there.
TEST(BGMStreamTest, CrossFadeAtAShortBlockEndMixesOnlyDecodedBytes)
{
    std::vector<char> bytes = block16({500, 500, 500, 500, -500, -500});
    const int size = crossFade(bytes.data(), 12, 8, 8);
    ASSERT_EQ(size, 8);
    const auto out = samplesOf(bytes.data(), size);
    EXPECT_EQ(out, (std::vector<std::int16_t>{500, 500, 500, 0}));
}
