/*
 * Tests the sound tool's text formats from source to samples: note names to frequencies, melodies
 * parsed and rendered to PCM, and effect descriptions turned into WAV files. Square waves with no
 * attack or release are used where samples are checked, so the expected values and boundaries are
 * exact. Bad input must be refused with an exact message, as the message is all that tells the
 * writer of a melody or effect what to change.
 */
#include "Effect.h"
#include "Melody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace SoundMaker;

TEST(SoundMakerTest, NotesAreEqualTemperedAroundA440)
{
    EXPECT_DOUBLE_EQ(noteFrequency("a4"), 440.0);
    // c4 lies nine semitones below a4: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(noteFrequency("c4"), 261.6256, 1e-3);
    EXPECT_NEAR(noteFrequency("c#4"), noteFrequency("db4"), 1e-9);
    EXPECT_NEAR(noteFrequency("bb3"), noteFrequency("a#3"), 1e-9);
    EXPECT_NEAR(noteFrequency("a5"), 880.0, 1e-9);
    // A rest is a valid note of frequency 0, which is why bad names have to give a negative value
    // instead.
    EXPECT_EQ(noteFrequency("r"), 0.0);
    for (const char* bad : {"h4", "c", "c#", "cx4", "c4.5", ""}) {
        EXPECT_LT(noteFrequency(bad), 0.0) << bad;
    }
}

TEST(SoundMakerTest, AMelodyRendersEachVoiceOnItsBeats)
{
    Melody melody;
    std::string error;
    ASSERT_TRUE(parseMelody("tempo 60 // one beat a second\n"
                            "rate 8000\nchannels 2\nloop 1\n"
                            "voice a shape=square level=50 attack=0 release=0\n"
                            "a r | a4*2/2 c5/2\n",
                            &melody, &error))
        << error;
    // The rest takes 1 beat, a4*2/2 is doubled and halved back to 1, and c5/2 takes a half; the
    // bar sign adds nothing.
    EXPECT_DOUBLE_EQ(melody.beats(), 2.5);
    const Pcm pcm = render(melody);
    EXPECT_EQ(pcm.channels, 2);
    // At tempo 60 a beat is one second, so 2.5 beats at rate 8000 make 20000 frames.
    ASSERT_EQ(pcm.frames(), 20000u);
    // The rest is silent, the note sounds at half of full scale on both channels.
    EXPECT_EQ(pcm.samples[2 * 7999], 0);
    // Samples are interleaved, so frame n starts at index 2 * n and the other channel follows it.
    // The note begins at frame 8000, after one beat of rest. Only the size is checked, since the
    // square may be in either half of its wave.
    EXPECT_EQ(std::abs(pcm.samples[2 * 8001]), 16384);
    EXPECT_EQ(pcm.samples[2 * 8001], pcm.samples[2 * 8001 + 1]);
}

TEST(SoundMakerTest, BadMelodiesNameTheirLine)
{
    // Each source has one mistake. In the second row c4/2 ends at beat 0.5 and d4 runs to 1.5,
    // across the loop point at 1. The third row sets the loop before the notes, and the message
    // still names the line of the note. A loop point past the end belongs to no single line, so
    // the first message has no line number.
    const struct {
        const char* source;
        const char* message;
    } table[] = {
        {"voice a\na c4*2\nloop 2\n", "the loop point lies at or past the end"},
        {"voice a\na c4/2 d4\nloop 1\n", "line 2: d4 sounds across the loop point"},
        {"loop 1\nvoice a\na c4/2 d4\n", "line 3: d4 sounds across the loop point"},
        {"voice a\nb c4\n", "line 2: unknown statement or voice: b"},
        {"voice a\na q4\n", "line 2: not a note: q4"},
        // Each number within the range of what it stands for, named with it,
        // and written as digits alone, never as an exponent or in hexadecimal.
        {"tempo fast\n", "line 1: tempo is a whole number 1 to 600, not fast"},
        {"channels 3\n", "line 1: channels is a whole number 1 to 2, not 3"},
        {"rate 0x2000\n", "line 1: rate is a whole number 8000 to 192000, not 0x2000"},
        {"loop 1e2\n", "line 1: loop is a number 0 to 100000, not 1e2"},
        {"tempo 60 90\n", "line 1: tempo takes one number"},
        {"voice a\na c4*65\n", "line 2: *N of c4*65 is a number 1 to 64, not 65"},
        {"voice a\na c4*2/0\n", "line 2: /N of c4*2/0 is a number 1 to 64, not 0"},
        {"voice a shape=flute\n", "line 1: unknown shape: flute"},
    };
    for (const auto& row : table) {
        Melody melody;
        std::string error;
        EXPECT_FALSE(parseMelody(row.source, &melody, &error)) << row.source;
        EXPECT_EQ(error, row.message) << row.source;
    }
}

TEST(SoundMakerTest, AnEffectPlaysItsTonesAndRestsInTurn)
{
    std::string error;
    // The second tone gives only its frequency and length and keeps the shape, rate and level of
    // the first.
    const auto wav = effectFile("shape=square freq=1000 ms=10 rate=8000 level=50 attack=0 release=0\n"
                                "rest ms=5 // a pause\n"
                                "freq=500 ms=10\n",
                                &error);
    ASSERT_FALSE(wav.empty()) << error;
    // 44 header bytes, then 80 + 40 + 80 frames of 16-bit mono.
    ASSERT_EQ(wav.size(), 44u + 2 * 200);
    // Joins the two little-endian bytes of a frame, counted from the end of the header.
    auto sample = [&](int frame) { return static_cast<std::int16_t>(wav[44 + 2 * frame] | (wav[45 + 2 * frame] << 8)); };
    // Frames 0 to 79 are the first tone, 80 to 119 the rest and 120 to 199 the second tone, so 1,
    // 100 and 121 each fall inside a different part.
    EXPECT_EQ(std::abs(sample(1)), 16384);
    EXPECT_EQ(sample(100), 0);
    EXPECT_NE(sample(121), 0);

    EXPECT_TRUE(effectFile("// nothing\n", &error).empty());
    EXPECT_EQ(error, "no tone");
    // The first tone takes the default rate, so naming 8000 on the second line is a change, and
    // one file can hold only one rate.
    EXPECT_TRUE(effectFile("ms=10\nrate=8000 ms=10\n", &error).empty());
    EXPECT_EQ(error, "line 2: rate, bits and channels must stay those of the first tone");
}
