/*
 * Drives players on a mixer that the tests pump by hand, so the number of output frames is known
 * and levels and cursors can be checked exactly. Constant samples from level16 let one frame show
 * the gain or the sum of voices, while sine tones are judged by peak and zeroCrossings. A typical
 * test loads a wave or makes a streaming ring, starts the player, pumps, then looks at the frames
 * and the position. Pumps count frames but positions and write offsets count bytes, two per frame
 * in 16-bit mono. The death tests run their failing statement in a child process, so the fixture
 * survives it.
 */
#include "SoundFixture.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Sound/Player.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

using Tarvik::Sound::Player;
using Tarvik::Sound::Wave;
using test_sound::SoundTest;
using test_sound::WavBuilder;

namespace {

// 16-bit mono frames all of one value.
std::vector<unsigned char> level16(int value, int frames)
{
    std::vector<unsigned char> out;
    for (int i = 0; i < frames; ++i) {
        // WAV samples are little-endian, low byte first: 3000 is 0x0BB8 and goes in as B8 0B.
        out.push_back(static_cast<unsigned char>(value & 0xff));
        out.push_back(static_cast<unsigned char>((value >> 8) & 0xff));
    }
    return out;
}

std::vector<unsigned char> levelWav(int value, int frames)
{
    return WavBuilder().format(1, 44100, 16).data(level16(value, frames)).bytes();
}

int peak(const std::vector<std::int16_t>& frames)
{
    int result = 0;
    for (std::int16_t f : frames) {
        // Widened to int before abs, since the magnitude of -32768 does not fit 16 bits.
        result = std::max(result, std::abs(static_cast<int>(f)));
    }
    return result;
}

// Counts changes of sign. Zeros are skipped and the last sign is kept, so 5, 0, -5 is one
// crossing, not two; a sine gives two per period.
int zeroCrossings(const std::vector<std::int16_t>& frames)
{
    int count = 0;
    int sign = 0;
    for (std::int16_t f : frames) {
        int s = f > 0 ? 1 : f < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign) {
            ++count;
        }
        if (s != 0) {
            sign = s;
        }
    }
    return count;
}

} // namespace

TEST_F(SoundTest, AWavePlaysOnceAtItsVolumeAndStopsAtItsEnd)
{
    auto tone = test_sound::sineTone(1000, 100, 61); // 4410 frames, peak 19 988
    Wave wave = loadWave("tone.wav", ToneSynth::wavFile(tone, ToneSynth::synthesize(tone)));
    ASSERT_TRUE(wave.isReady());
    ASSERT_FALSE(wave.isError());

    Player player = Player::create(wave);
    player.setVolume(-6);
    player.play(false);
    EXPECT_TRUE(player.isPlaying());
    auto out = pump(2205);
    // Half of the 4410 frames have played, and 16-bit mono has two bytes per frame, so the cursor
    // stands at byte 4410.
    EXPECT_EQ(player.position(), 2205 * 2);
    // The pump runs 100 frames past the end: the first 2205 complete the tone, and the others must
    // be silent.
    auto rest = pump(2205 + 100);
    out.insert(out.end(), rest.begin(), rest.begin() + 2205);

    // -6 dB is a factor of 10^(-6/20), about 0.501, which leaves a peak near 10 018. The tone's
    // 100 periods give the 200 crossings.
    EXPECT_NEAR(peak(out), 19988 * std::pow(10.0, -0.3), 10);
    EXPECT_NEAR(zeroCrossings(out), 200, 2);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(peak(std::vector<std::int16_t>(rest.begin() + 2205, rest.end())), 0);
    EXPECT_EQ(player.position(), 0);
}

TEST_F(SoundTest, AWaveInTheExtensibleFormatWithPcmSamplesIsHeard)
{
    Wave wave = loadWave("extensible.wav", WavBuilder().extensibleFormat(1, 44100, 16).data(level16(2500, 100)).bytes());
    ASSERT_TRUE(wave.isReady());
    ASSERT_FALSE(wave.isError());
    Player player = Player::create(wave);
    player.play(false);
    EXPECT_EQ(pump(10)[5], 2500);
}

TEST_F(SoundTest, VoicesOfOneWaveSoundTogetherAndKeepItAlive)
{
    Wave wave = loadWave("level.wav", levelWav(3000, 1000));
    Player a = Player::create(wave);
    Player b = Player::create(wave);
    // Dropping the test's own handle before playback shows that the players alone keep the samples
    // alive.
    wave.release();
    a.play(true);
    b.play(true);
    // Both voices play a constant 3000, so their sum is 6000 wherever each one stands; after a
    // stops, 3000 is left.
    EXPECT_EQ(pump(10)[5], 6000);
    a.stop();
    EXPECT_EQ(a.position(), 0);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(pump(10)[5], 3000);
    EXPECT_TRUE(b.isPlaying());
}

TEST_F(SoundTest, VolumeIsInDecibelsAndOutOfRangeValuesChangeNothing)
{
    Wave wave = loadWave("level.wav", levelWav(20000, 1000));
    Player player = Player::create(wave);
    player.play(true);
    struct {
        int decibels;
        // The order matters: a refused value must leave the level of the step before it. -50 dB
        // gives 20000 * 10^-2.5 = 63, which 5 and -101 keep; -100 dB rounds to 0, which 1 keeps.
        int level;
    } steps[] = {{0, 20000}, {-50, 63}, {5, 63}, {-101, 63}, {-6, 10024}, {-100, 0}, {1, 0}};
    for (auto step : steps) {
        player.setVolume(step.decibels);
        EXPECT_EQ(pump(10)[5], step.level) << step.decibels << " dB";
    }
}

TEST_F(SoundTest, AStreamingRingStartsSilentAndAlwaysLoops)
{
    // Silence in 8-bit WAV samples is 0x80, not 0, so the two rings need different fill bytes to
    // start silent.
    Player eightBit = Player::create(8, 1000, 8000, 1);
    Player sixteenBit = Player::create(16, 11026, 44100, 2);
    // Looping is not asked for, yet both rings must still be playing after their end.
    eightBit.play(false);
    sixteenBit.play(false);
    // Past the end of both rings: 1000 bytes at 8000 Hz last 5513 output frames.
    auto out = pump(6000);
    EXPECT_EQ(peak(out), 0);
    EXPECT_TRUE(eightBit.isPlaying());
    EXPECT_TRUE(sixteenBit.isPlaying());
}

TEST_F(SoundTest, StreamedSamplesAreHeard)
{
    Player player = Player::create(16, 8000, 44100, 1);
    auto samples = ToneSynth::synthesize(test_sound::sineTone(1000, 100, 30));
    // The tone has 4410 frames but the ring holds 4000, so only the first 8000 bytes go in.
    // Writing before play keeps the write clear of the mixing.
    ASSERT_TRUE(player.write(0, samples.data(), 8000));
    player.play(false);
    auto out = pump(4000);
    EXPECT_NEAR(peak(out), 9830, 10);
    // 4000 frames at 44 100 Hz hold 90.7 periods of 1000 Hz, hence about 181 crossings.
    EXPECT_NEAR(zeroCrossings(out), 181, 2);
}

TEST_F(SoundTest, WritesOfNothingAlwaysSucceed)
{
    Player player = Player::create(16, 8000, 44100, 1);
    player.play(false);
    pump(100);
    // Byte 200 is the play cursor after 100 frames, where a write of any real size would be
    // refused. The next call shows that a negative position does not matter either when the size
    // is 0.
    EXPECT_TRUE(player.write(200, nullptr, 0));
    EXPECT_TRUE(player.write(-5, nullptr, 0));
}

// The stretch from the play cursor to the write cursor is being mixed: a
// write touching any byte of it is refused, and one clear of it goes in,
// also when the write cursor has wrapped past the ring's end.
TEST_F(SoundTest, WritesStayClearOfTheStretchBeingMixed)
{
    constexpr int kRing = 8000; // 4000 frames of 16-bit mono
    Player player = Player::create(16, kRing, 44100, 1);
    const auto loud = level16(12000, kRing / 2);
    struct Write {
        int pos;
        int size;
        bool accepted;
    };
    auto check = [&](const std::vector<Write>& writes) {
        for (const Write& w : writes) {
            EXPECT_EQ(player.write(w.pos, loud.data(), w.size), w.accepted) << w.pos << " + " << w.size;
        }
    };

    player.play(false);
    pump(1000); // play cursor 2000, write cursor 2000 + 512
    // The stretch is half-open, bytes 2000 to 2511. 1990 + 20 runs into it and is refused; 1000 +
    // 1000 ends just before byte 2000 and 2512 is the first byte after it, so both go in.
    check({{2000, 2, false}, {1990, 20, false}, {2510, 2, false}, {2512, 100, true}, {1000, 1000, true}});
    // The refused writes changed nothing that is about to be heard.
    EXPECT_EQ(peak(pump(kLookAhead)), 0);

    // With the 1000 and 256 frames already pumped this makes 3900 in all. The stretch now covers
    // bytes 7800 to 7999 and 0 to 311.
    pump(2900 - kLookAhead); // play cursor 7800, write cursor (3900 + 256) % 4000 frames = 312 bytes
    check({{100, 2, false}, {0, 8, false}, {7790, 20, false}, {312, 100, true}, {7000, 800, true}});
}

using SoundDeathTest = SoundTest;

TEST_F(SoundDeathTest, StreamingRingsMustHoldMoreThanASixteenthOfASecond)
{
    // 16-bit stereo at 44 100 Hz: 11 025 bytes is exactly 1/16 s.
    EXPECT_EXIT(Player::create(16, 11025, 44100, 2), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("bufferSize is too small. at least 1/16s"));
    // The ring is far larger than 1/16 s here, so the sample width alone fails the check.
    EXPECT_EXIT(Player::create(24, 1 << 20, 44100, 2), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("bitsPerSample must be 8 or 16."));
    // This format needs 8 000 000 000 bytes a second, more than 32 bits hold. Wrapped to a signed
    // int it would be negative and any ring would seem large enough, so the size check has to
    // calculate wider.
    EXPECT_EXIT(Player::create(16, 1 << 20, 2000000000, 2), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("bufferSize is too small"));
}

TEST_F(SoundDeathTest, WritesMustFitTheRingOfAStreamingPlayer)
{
    Player ring = Player::create(16, 8000, 44100, 1);
    const auto bytes = level16(1, 100);
    // 7990 + 20 ends at 8010, past the 8000 bytes of the ring. Leaving the ring is a failed check,
    // while touching the stretch being mixed only returns false.
    EXPECT_EXIT(ring.write(7990, bytes.data(), 20), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("size <= mSize"));
    Wave wave = loadWave("level.wav", levelWav(100, 100));
    Player voice = Player::create(wave);
    EXPECT_EXIT(voice.write(0, bytes.data(), 2), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("Sound::Player::Impl::write : this isn't streaming player!"));
}

TEST_F(SoundDeathTest, OnlyAReadyWaveWithSamplesMakesAPlayer)
{
    EXPECT_FALSE(Wave().isReady());
    EXPECT_EXIT(Player::create(Wave()), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("Player::Player() : loading hasn't finished."));
    // A file with a format but no data chunk: loading finishes, but there are no samples to play.
    Wave silent = loadWave("nodata.wav", WavBuilder().format(1, 44100, 16).bytes());
    EXPECT_EXIT(Player::create(silent), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("Player::Player()"));
}

// What the sound effects test before making a player: files the mixer cannot
// play are ready at once with the error flag, never a failed check.
TEST_F(SoundTest, UnplayableFilesAreReadyWithTheErrorFlag)
{
    auto cut = levelWav(0, 4);
    // The whole file has 52 bytes. At 30 it ends after 10 of the 16 bytes of the format chunk's
    // body, while its headers still claim the full lengths.
    cut.resize(30);
    struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } files[] = {
        {"nodata.wav", WavBuilder().format(1, 44100, 16).chunk("LIST", level16(0, 4)).bytes()},
        {"empty.wav", WavBuilder().format(1, 44100, 16).data({}).bytes()},
        {"float.wav", WavBuilder().format(1, 44100, 32, 3).data(level16(0, 4)).bytes()},
        {"cut.wav", cut},
        {"empty-file.wav", {}},
    };
    for (const auto& file : files) {
        Wave wave = loadWave(file.name, file.bytes);
        EXPECT_TRUE(wave.isReady()) << file.name;
        EXPECT_TRUE(wave.isError()) << file.name;
    }
    // The counterpart: 8-bit stereo at another rate is playable, so the flag must stay clear. Its
    // eight 0x80 bytes are four silent frames.
    Wave good =
        loadWave("good.wav", WavBuilder().format(2, 22050, 8).data(std::vector<unsigned char>(8, 0x80)).bytes());
    EXPECT_TRUE(good.isReady());
    EXPECT_FALSE(good.isError());
}
