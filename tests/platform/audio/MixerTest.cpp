/*
 * Checks the mixer by calling it directly, with no audio device: each test builds a 44 100 Hz mono
 * mixer, puts buffers into it and pulls frames out with mix(). A buffer adds to the output only
 * after play(), and its cursor moves only while mix() runs, so on a single thread every position
 * and sample can be predicted exactly. The helpers create filled buffers, pull frames, and read
 * status and cursor. The last test gives up that exactness and mixes on a second thread while
 * buffers are created, copied and destroyed.
 */
#include "platform/audio/Mixer.h"

#include "Tone.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using platform::audio::Buffer;
using platform::audio::Format;
using platform::audio::kStatusLooping;
using platform::audio::kStatusPlaying;
using platform::audio::Mixer;
using platform::audio::Result;

namespace {

// Counted in frames. While a buffer plays, its write cursor stands this far ahead of its play
// cursor.
constexpr int kLookAhead = 256;

std::unique_ptr<Buffer> makeBuffer(Mixer& mixer, const Format& format, const std::vector<unsigned char>& bytes)
{
    std::unique_ptr<Buffer> buffer;
    EXPECT_EQ(mixer.createBuffer(format, static_cast<int>(bytes.size()), &buffer), Result::ok);
    EXPECT_EQ(buffer->write(0, bytes.data(), static_cast<int>(bytes.size())), Result::ok);
    return buffer;
}

// The output starts as 12345 rather than zero, so a frame that mix() left untouched cannot pass
// for silence in the tests that expect a peak of 0.
std::vector<std::int16_t> pump(Mixer& mixer, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames), 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Starts from all bits set, so a getStatus() that reported ok without storing anything would not
// look like a stopped buffer, whose status is 0.
unsigned statusOf(const Buffer& buffer)
{
    unsigned status = ~0u;
    EXPECT_EQ(buffer.getStatus(&status), Result::ok);
    return status;
}

// The cursor is a byte offset into the buffer, not a frame number; -1 is no valid offset and shows
// up if nothing was stored.
int playCursor(const Buffer& buffer)
{
    int play = -1;
    EXPECT_EQ(buffer.getCurrentPosition(&play, nullptr), Result::ok);
    return play;
}

} // namespace

// The amplitude is on the 16-bit scale even for 8-bit formats, and the volume is in hundredths of
// a decibel, where 0 leaves the level alone.
struct ToneCase {
    Format format;
    double amplitude;
    int volume;
};

class MixerToneTest : public testing::TestWithParam<ToneCase> {};

// A looping second of a 1 kHz tone, whatever its own format, comes out of the
// mono 44 100 Hz mix with the level its volume gives and 1 kHz worth of zero
// crossings: resampling keeps the pitch, and stereo folds without loss.
TEST_P(MixerToneTest, OneKilohertzKeepsItsPitchAndLevel)
{
    const ToneCase& c = GetParam();
    Mixer mixer(44100, kLookAhead);
    auto buffer =
        makeBuffer(mixer, c.format, test_audio::sineBytes(c.format, 1000.0, c.amplitude, c.format.samplesPerSecond));
    ASSERT_EQ(buffer->setVolume(c.volume), Result::ok);
    ASSERT_EQ(buffer->play(true), Result::ok);

    auto out = pump(mixer, 44100);
    auto m = test_audio::measure(out.data(), 44100);
    // Twenty decibels are a factor of ten: -2000 turns 20000 into 2000, and -600 turns 16000 into
    // about 8019. The extra 2 in the tolerance below leaves room for rounding at low levels.
    double expected = c.amplitude * std::pow(10.0, c.volume / 2000.0);
    EXPECT_NEAR(m.peak, expected, expected * 0.01 + 2);
    // A sine crosses zero twice in each period, so one second at 1 kHz gives 2000; the ends of the
    // second may gain or lose a crossing.
    EXPECT_NEAR(m.zeroCrossings, 2000, 2);
    EXPECT_EQ(statusOf(*buffer), kStatusPlaying | kStatusLooping);
}

// The source rates lie below, at and above the mixer's own, so both directions of resampling are
// covered, with mono and stereo and both sample widths.
INSTANTIATE_TEST_SUITE_P(Formats, MixerToneTest,
                         testing::Values(ToneCase{{1, 44100, 16}, 16000.0, 0}, ToneCase{{1, 44100, 16}, 16000.0, -600},
                                         ToneCase{{1, 22050, 16}, 20000.0, -2000},
                                         ToneCase{{2, 48000, 16}, 12000.0, -300}, ToneCase{{1, 11025, 8}, 30000.0, 0},
                                         ToneCase{{2, 44100, 8}, 30000.0, -1000}));

TEST(MixerTest, SumsBuffersAndClipsTheMix)
{
    Mixer mixer(44100, kLookAhead);
    Format format{1, 44100, 16};
    std::vector<unsigned char> loud(200);
    for (std::size_t i = 0; i < loud.size(); i += 2) {
        loud[i] = 0x00; // 0x6000 = 24576
        loud[i + 1] = 0x60;
    }
    auto a = makeBuffer(mixer, format, loud);
    auto b = makeBuffer(mixer, format, loud);
    a->play(true);
    auto out = pump(mixer, 50);
    EXPECT_EQ(out[10], 24576);
    b->play(true);
    out = pump(mixer, 50);
    // The sum would be 49152; it must stop at the 16-bit maximum, not wrap round to a negative
    // sample.
    EXPECT_EQ(out[10], 32767);
}

TEST(MixerTest, ABufferPlayedOnceStopsAtItsEndAndRewinds)
{
    Mixer mixer(44100, kLookAhead);
    Format format{1, 44100, 16};
    auto buffer = makeBuffer(mixer, format, test_audio::sineBytes(format, 1000.0, 10000.0, 1000));
    buffer->play(false);
    EXPECT_EQ(statusOf(*buffer), kStatusPlaying);

    // The buffer holds 1000 frames, so the last 500 of these 1500 fall after its end and must be
    // silent.
    auto out = pump(mixer, 1500);
    EXPECT_EQ(statusOf(*buffer), 0u);
    EXPECT_EQ(playCursor(*buffer), 0);
    EXPECT_GT(test_audio::measure(out.data(), 1000).peak, 9900);
    EXPECT_EQ(test_audio::measure(out.data() + 1000, 500).peak, 0);
}

TEST(MixerTest, ALoopingBufferWrapsItsCursor)
{
    Mixer mixer(44100, kLookAhead);
    Format format{2, 22050, 16};
    auto buffer = makeBuffer(mixer, format, test_audio::sineBytes(format, 500.0, 1000.0, 1000));
    buffer->play(true);
    // 5000 output frames at half the rate consume 2500 of the buffer's frames.
    pump(mixer, 5000);
    // 2500 frames go twice round the 1000-frame buffer and leave 500, at 4 bytes for each stereo
    // 16-bit frame. stop() keeps that position, unlike running off the end of a buffer played
    // once.
    EXPECT_EQ(playCursor(*buffer), 500 * 4);
    buffer->stop();
    EXPECT_EQ(statusOf(*buffer), 0u);
    pump(mixer, 100);
    EXPECT_EQ(playCursor(*buffer), 500 * 4);
}

TEST(MixerTest, WriteCursorLeadsByTheLookAheadAndWraps)
{
    Mixer mixer(44100, kLookAhead);
    Format format{1, 44100, 16};
    std::unique_ptr<Buffer> buffer;
    ASSERT_EQ(mixer.createBuffer(format, 1000 * 2, &buffer), Result::ok);
    int play = -1;
    int write = -1;
    buffer->getCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0);
    EXPECT_EQ(write, 0); // stopped: nothing is being mixed

    buffer->play(true);
    pump(mixer, 900);
    buffer->getCurrentPosition(&play, &write);
    EXPECT_EQ(play, 900 * 2);
    // 900 + 256 is 1156 frames, 156 past the end of the 1000-frame ring, so the write cursor is at
    // byte 312, behind the play cursor's 1800.
    EXPECT_EQ(write, (900 + kLookAhead - 1000) * 2);
}

TEST(MixerTest, DuplicatesShareSamplesButNotCursorVolumeOrStatus)
{
    Mixer mixer(44100, kLookAhead);
    Format format{1, 44100, 16};
    auto original = makeBuffer(mixer, format, std::vector<unsigned char>(200, 0));
    ASSERT_EQ(original->setVolume(-2000), Result::ok);
    std::unique_ptr<Buffer> copy;
    ASSERT_EQ(mixer.duplicate(*original, &copy), Result::ok);

    int volume = 0;
    copy->getVolume(&volume);
    EXPECT_EQ(volume, -2000);
    // Changes the copy alone: the original stays at -2000, and the copy is later heard at full
    // level.
    copy->setVolume(0);
    original->getVolume(&volume);
    EXPECT_EQ(volume, -2000);

    // Samples written through the original are heard through the copy.
    std::vector<unsigned char> level(200);
    for (std::size_t i = 0; i < level.size(); i += 2) {
        level[i] = 0x10; // 0x1000 = 4096
        level[i + 1] = 0x10;
    }
    original->write(0, level.data(), 200);
    copy->play(true);
    EXPECT_EQ(statusOf(*original), 0u);
    auto out = pump(mixer, 30);
    // Both bytes of each sample are 0x10, and the copy at volume 0 passes them on unchanged. Its
    // cursor has moved 30 frames of 2 bytes; the original, never played, stays at 0.
    EXPECT_EQ(out[5], 0x1010);
    EXPECT_EQ(playCursor(*original), 0);
    EXPECT_EQ(playCursor(*copy), 60);

    // The samples outlive the original.
    original.reset();
    out = pump(mixer, 30);
    EXPECT_EQ(out[5], 0x1010);
}

TEST(MixerTest, VolumeOutsideItsRangeIsRefusedAndTheOldOneKept)
{
    Mixer mixer(44100, kLookAhead);
    Format format{1, 44100, 16};
    auto buffer = makeBuffer(mixer, format, std::vector<unsigned char>(200, 0x40));
    ASSERT_EQ(buffer->setVolume(-1234), Result::ok);
    for (int refused : {1, 5000, -10001, -2000000}) {
        EXPECT_EQ(buffer->setVolume(refused), Result::invalidParam) << refused;
    }
    int volume = 0;
    buffer->getVolume(&volume);
    EXPECT_EQ(volume, -1234);

    ASSERT_EQ(buffer->setVolume(platform::audio::kSilentVolume), Result::ok);
    buffer->play(true);
    auto out = pump(mixer, 50);
    EXPECT_EQ(test_audio::measure(out.data(), 50).peak, 0);
}

TEST(MixerTest, RefusesFormatsAndSizesItCannotPlay)
{
    Mixer mixer(44100, kLookAhead);
    std::unique_ptr<Buffer> buffer;
    for (Format bad : {Format{0, 44100, 16}, Format{3, 44100, 16}, Format{1, 44100, 24}, Format{1, 44100, 4},
                       Format{1, 99, 16}, Format{1, 200001, 16}}) {
        EXPECT_EQ(mixer.createBuffer(bad, 1024, &buffer), Result::badFormat);
        EXPECT_EQ(mixer.setPrimaryFormat(bad), Result::badFormat);
    }
    // Three bytes are less than one 4-byte stereo frame, while a single byte is a whole 8-bit mono
    // frame and is accepted below.
    EXPECT_EQ(mixer.createBuffer(Format{2, 44100, 16}, 3, &buffer), Result::invalidParam);
    EXPECT_EQ(mixer.createBuffer(Format{1, 44100, 8}, 0, &buffer), Result::invalidParam);
    EXPECT_EQ(mixer.createBuffer(Format{1, 44100, 8}, -4, &buffer), Result::invalidParam);
    // A refused call leaves the caller's pointer empty.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(mixer.createBuffer(Format{1, 44100, 8}, 1, &buffer), Result::ok);

    // A ring need not be a whole number of frames; the odd tail is never played.
    ASSERT_EQ(mixer.createBuffer(Format{2, 44100, 16}, 10, &buffer), Result::ok);
    EXPECT_EQ(buffer->size(), 10);
    EXPECT_EQ(buffer->setCurrentPosition(8), Result::invalidParam);
    buffer->play(true);
    std::int16_t out[3];
    mixer.mix(out, 3);
    int play = -1;
    buffer->getCurrentPosition(&play, nullptr);
    // The 10-byte ring has whole frames at bytes 0 and 4 only. Three mixed frames play 0, 4 and 0
    // again, which leaves the cursor at 4.
    EXPECT_EQ(play, 4);
}

TEST(MixerTest, WritesAndFillsStayInsideTheRing)
{
    Mixer mixer(44100, kLookAhead);
    std::unique_ptr<Buffer> buffer;
    ASSERT_EQ(mixer.createBuffer(Format{1, 44100, 8}, 16, &buffer), Result::ok);
    // One byte longer than the ring, so the oversized write from offset 0 has a real source behind
    // it.
    const unsigned char bytes[17] = {};
    struct {
        int offset;
        int size;
    } refused[] = {{-1, 1}, {16, 1}, {0, 17}, {0, -1}, {15, 17}};
    for (auto r : refused) {
        EXPECT_EQ(buffer->write(r.offset, bytes, r.size), Result::invalidParam) << r.offset << " " << r.size;
        EXPECT_EQ(buffer->fill(r.offset, r.size, 0x80), Result::invalidParam) << r.offset << " " << r.size;
    }
    EXPECT_EQ(buffer->write(0, nullptr, 4), Result::invalidParam);

    // A range past the end goes on at the start, as in a ring.
    ASSERT_EQ(buffer->fill(0, 16, 128), Result::ok);
    const unsigned char high[4] = {255, 255, 255, 255};
    // Lands on bytes 14, 15, 0 and 1. In 8-bit samples 128 is silence, so 255 comes out as 127 *
    // 256 = 32512.
    ASSERT_EQ(buffer->write(14, high, 4), Result::ok);
    buffer->play(true);
    auto out = pump(mixer, 16);
    std::vector<std::int16_t> expected = {32512, 32512, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32512, 32512};
    // Between a loud and a silent frame the mix is exact: whole-frame steps.
    EXPECT_EQ(out, expected);
}

// The device's callback thread and the game thread meet only under the
// mixer's lock: buffers come and go while another thread pumps.
TEST(MixerTest, BuffersComeAndGoWhileAnotherThreadMixes)
{
    Mixer mixer(44100, kLookAhead);
    Format format{1, 44100, 16};
    auto bytes = test_audio::sineBytes(format, 440.0, 3000.0, 500);
    std::atomic<bool> done{false};
    std::thread callback([&] {
        std::vector<std::int16_t> out(64);
        while (!done.load()) {
            mixer.mix(out.data(), 64);
        }
    });
    for (int i = 0; i < 300; ++i) {
        auto buffer = makeBuffer(mixer, format, bytes);
        buffer->play(i % 2 == 0);
        std::unique_ptr<Buffer> copy;
        mixer.duplicate(*buffer, &copy);
        copy->play(true);
        copy->setVolume(-(i % 100) * 100);
        // Destroys the original while its copy is still playing and the other thread may be mixing
        // it.
        buffer.reset();
        int play = 0;
        int write = 0;
        copy->getCurrentPosition(&play, &write);
        // The ring is 500 frames of 2 bytes, so a wrapped cursor stays below 1000 wherever the
        // other thread has got to.
        EXPECT_LT(write, 1000);
    }
    done.store(true);
    // The thread uses the mixer and the flag by reference, so it has to end before they go out of
    // scope. The loop above uses EXPECT, which does not return early and skip this join.
    callback.join();
}
