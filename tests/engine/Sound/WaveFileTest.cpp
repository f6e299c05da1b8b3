/*
 * Checks parseWave on WAV files built in memory, in three ways: a table of layouts with the
 * format, offset and byte count each should give, a sweep of shortened and damaged copies of one
 * good file, and files written by ToneSynth. Each file goes through parseExact, which parses a
 * heap copy of the exact size and then moves the sample pointer back onto the caller's vector. A
 * test may therefore use that pointer only while its own vector is alive.
 */
#include "WaveFile.h"

#include "WavBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Tarvik::Sound::parseWave;
using Tarvik::Sound::WaveData;
using test_sound::WavBuilder;

namespace {

// The bytes go 1, 8, 15, ... modulo 256. As 7 is odd, no value repeats within 256 bytes, so
// neighbouring samples always differ.
std::vector<unsigned char> ramp(int bytes)
{
    std::vector<unsigned char> out(static_cast<std::size_t>(bytes));
    for (int i = 0; i < bytes; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
    }
    return out;
}

// Parses from a heap copy of exactly the file's size, so that a read past its
// end is caught by the address sanitizer.
bool parseExact(const std::vector<unsigned char>& file, WaveData* wave)
{
    // An empty file still gets one byte of storage, while the length handed to parseWave stays 0.
    auto copy = std::make_unique<unsigned char[]>(file.size() + (file.empty() ? 1 : 0));
    std::copy(file.begin(), file.end(), copy.get());
    bool ok = parseWave(copy.get(), static_cast<int>(file.size()), wave);
    // The subtraction has a meaning only when parseWave has set a pointer into the copy, so a
    // refused file leaves wave->samples alone.
    if (ok) {
        // Report the samples' place as an offset: the copy is about to go.
        wave->samples = file.data() + (wave->samples - copy.get());
    }
    return ok;
}

// One row of the layout table. For a file that must be refused the fields after `playable` keep
// their zeros and are not compared.
struct WaveCase {
    const char* name;
    std::vector<unsigned char> file;
    bool playable;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int dataOffset = 0; // where the samples start in the file
    int bytes = 0;      // how many are played
};

class WaveFileTest : public testing::TestWithParam<WaveCase> {};

TEST_P(WaveFileTest, ReadsWhatIsThereAndNothingElse)
{
    const WaveCase& c = GetParam();
    WaveData wave;
    // ASSERT ends the test on a mismatch, so the fields of an unexpectedly refused file are not
    // read.
    ASSERT_EQ(parseExact(c.file, &wave), c.playable);
    if (c.playable) {
        EXPECT_EQ(wave.format.channels, c.channels);
        EXPECT_EQ(wave.format.samplesPerSecond, c.rate);
        EXPECT_EQ(wave.format.bitsPerSample, c.bits);
        // This works because c.file is the very vector that parseExact moved the pointer onto.
        EXPECT_EQ(wave.samples - c.file.data(), c.dataOffset);
        EXPECT_EQ(wave.bytes, c.bytes);
    }
}

// Takes the file by value, so the caller's vector keeps its length. The size must not exceed the
// file's, as resize would then append zeros.
std::vector<unsigned char> truncated(std::vector<unsigned char> file, std::size_t size)
{
    file.resize(size);
    return file;
}

// Holds 15 bytes, an odd number, so the chunk takes a pad byte: 8 + 16 bytes in the file, the sum
// used in ListBeforeData.
const std::vector<unsigned char> kInfo = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0};

// The usual offset of 44 is 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of data chunk
// header. JUNK with 3 bytes adds 8 + 3 + 1 pad, so its samples start at 56. Played bytes are whole
// frames: 10 bytes of 16-bit stereo give 8, and 3 bytes give none, so that file is refused. An
// overlong data chunk is clipped to the file, but an overlong JUNK chunk swallows the data chunk
// behind it, which leaves nothing to play.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveFileTest,
    testing::Values(
        WaveCase{"Canonical", WavBuilder().format(1, 44100, 16).data(ramp(100)).bytes(), true, 1, 44100, 16, 44, 100},
        WaveCase{"ListBeforeData", WavBuilder().format(1, 22050, 16).chunk("LIST", kInfo).data(ramp(40)).bytes(), true,
                 1, 22050, 16, 44 + 8 + 16, 40},
        WaveCase{"OddChunkIsPadded", WavBuilder().chunk("JUNK", ramp(3)).format(1, 8000, 8).data(ramp(5)).bytes(), true,
                 1, 8000, 8, 12 + 12 + 24 + 8, 5},
        WaveCase{"OverlongDataIsClipped", WavBuilder().format(1, 44100, 16).data(ramp(64), 100000).bytes(), true, 1,
                 44100, 16, 44, 64},
        WaveCase{"EightBitStereo", WavBuilder().format(2, 11025, 8).data(ramp(32)).bytes(), true, 2, 11025, 8, 44, 32},
        WaveCase{"PartialFrameIsDropped", WavBuilder().format(2, 44100, 16).data(ramp(10)).bytes(), true, 2, 44100, 16,
                 44, 8},
        WaveCase{"FormatAfterData", WavBuilder().data(ramp(8)).format(1, 44100, 16).bytes(), true, 1, 44100, 16, 20, 8},
        WaveCase{"ExtensiblePcm", WavBuilder().extensibleFormat(2, 48000, 16).data(ramp(64)).bytes(), true, 2, 48000,
                 16, 12 + 8 + 40 + 8, 64},
        WaveCase{"ExtensibleFloat", WavBuilder().extensibleFormat(1, 44100, 32, 3).data(ramp(8)).bytes(), false},
        WaveCase{"ExtensibleWithoutSubFormat", WavBuilder().extensibleFormat(1, 44100, 16, 1, 18).data(ramp(8)).bytes(),
                 false},
        WaveCase{"NoData", WavBuilder().format(1, 44100, 16).chunk("LIST", kInfo).bytes(), false},
        WaveCase{"EmptyData", WavBuilder().format(1, 44100, 16).data({}).bytes(), false},
        WaveCase{"LessThanAFrame", WavBuilder().format(2, 44100, 16).data(ramp(3)).bytes(), false},
        WaveCase{"NoFormat", WavBuilder().data(ramp(8)).bytes(), false},
        WaveCase{"TruncatedHeader", truncated(WavBuilder().format(1, 44100, 16).data(ramp(8)).bytes(), 30), false},
        WaveCase{"TooShortForRiff", truncated(WavBuilder().bytes(), 11), false},
        WaveCase{"NotRiff",
                 [] {
                     // Only the first letter differs from a playable file, so the refusal can come
                     // from nothing but the RIFF mark.
                     auto f = WavBuilder().format(1, 44100, 16).data(ramp(8)).bytes();
                     f[0] = 'X';
                     return f;
                 }(),
                 false},
        WaveCase{"FloatSamples", WavBuilder().format(1, 44100, 32, 3).data(ramp(8)).bytes(), false},
        WaveCase{"TwentyFourBit", WavBuilder().format(1, 44100, 24).data(ramp(6)).bytes(), false},
        WaveCase{"ThreeChannels", WavBuilder().format(3, 44100, 16).data(ramp(12)).bytes(), false},
        WaveCase{"RateZero", WavBuilder().format(1, 0, 16).data(ramp(8)).bytes(), false},
        WaveCase{"ShortFormatChunk", WavBuilder().chunk("fmt ", ramp(14)).data(ramp(8)).bytes(), false},
        WaveCase{"HugeChunkBeforeData",
                 WavBuilder().format(1, 44100, 16).chunk("JUNK", ramp(4), 0xffffffff).data(ramp(8)).bytes(), false}),
    [](const testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

// Every prefix of a good file, and every single byte of its header changed,
// parses without reading outside the file.
TEST(WaveFileFuzzTest, CutOrDamagedFilesStayInBounds)
{
    // The file has 84 bytes: 12 of RIFF header, 24 of format, 24 of padded LIST, 8 of data header
    // and 16 of samples.
    auto good = WavBuilder().format(2, 22050, 16).chunk("LIST", kInfo).data(ramp(16)).bytes();
    WaveData wave;
    for (std::size_t size = 0; size < good.size(); ++size) {
        // The result is ignored on purpose, since a prefix that still holds a whole frame may be
        // played. What counts is that no read leaves the copy.
        parseExact(truncated(good, size), &wave);
    }
    // Samples start at offset 68, so 80 bytes cover all the chunk headers and the first 12 sample
    // bytes.
    for (std::size_t i = 0; i < 80 && i < good.size(); ++i) {
        // These are the edges of a byte. In the top byte of a 32-bit size, 0x80 and 0xff make the
        // value negative if it is read as signed.
        for (int value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            auto damaged = good;
            damaged[i] = static_cast<unsigned char>(value);
            if (parseExact(damaged, &wave)) {
                // A damaged file may still be accepted, but its samples must end no later than the
                // file does.
                EXPECT_LE(wave.samples - damaged.data() + wave.bytes, static_cast<std::ptrdiff_t>(damaged.size()));
            }
        }
    }
}

} // namespace

// What the tone synthesiser writes is a wave file the engine plays.
TEST(ToneSynthTest, WritesWaveFilesOfTheRequestedFormat)
{
    // The frame count is rate * ms / 1000 rounded down: 11025 * 1 / 1000 gives 11. The third tone
    // sets neither bits nor channels, so it also pins the defaults of 16 and 1.
    struct {
        const char* settings[4];
        int channels;
        int rate;
        int bits;
        int frames;
    } tones[] = {{{"shape=square", "ms=50", "rate=8000", "bits=8"}, 1, 8000, 8, 400},
                 {{"channels=2", "ms=10", "rate=44100", "bits=16"}, 2, 44100, 16, 441},
                 {{"shape=noise", "ms=1", "rate=11025", "level=100"}, 1, 11025, 16, 11}};
    for (const auto& t : tones) {
        ToneSynth::Tone tone;
        std::string error;
        for (const char* setting : t.settings) {
            ASSERT_TRUE(ToneSynth::parseSetting(setting, &tone, &error)) << error;
        }
        WaveData wave;
        // No variable here holds the file, so the checks below use the format and the byte count
        // but not wave.samples.
        ASSERT_TRUE(parseExact(ToneSynth::wavFile(tone, ToneSynth::synthesize(tone)), &wave)) << t.settings[0];
        EXPECT_EQ(wave.format.channels, t.channels);
        EXPECT_EQ(wave.format.samplesPerSecond, t.rate);
        EXPECT_EQ(wave.format.bitsPerSample, t.bits);
        // For the second tone this is 441 * 2 * 16 / 8 = 1764 bytes.
        EXPECT_EQ(wave.bytes, t.frames * t.channels * t.bits / 8);
    }
    ToneSynth::Tone tone;
    std::string error;
    // Values out of range, an unknown shape, an empty number, an unknown key and a key without "="
    // must each be refused. 101 is the first level past the 100 accepted above.
    for (const char* bad : {"bits=12", "freq=0", "shape=pulse", "level=101", "ms=", "colour=red", "rate"}) {
        EXPECT_FALSE(ToneSynth::parseSetting(bad, &tone, &error)) << bad;
    }
}
