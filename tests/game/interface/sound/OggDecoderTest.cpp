/*
 * Drives the in-memory Ogg decoder through its whole life. Each track is written into the
 * fixture's folder, opened, loaded in steps until the decoder reports opened or failed, and then
 * read, sought or cleared. The expected byte counts follow from the generated sine, whose length
 * is known to the frame. The static callbacks are also called directly, with the decoder as their
 * data pointer, to check how they move the position in the loaded block.
 */
#include "SoundFixture.h"

#include "interface/music/OggDecoderInMemory.h"

#include "foundation/files/NpFile.h"

#include "OggWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using test_interface_sound::SoundTest;

namespace {

class OggDecoderTest : public SoundTest {
protected:
    // A quarter second of stereo sine, made by the tool, opened from a file.
    void openTone(OggDecoderInMemory& decoder, NpFile& file)
    {
        put("tone.ogg", SoundMaker::oggFile(test_interface_sound::sine(441.0, 11025, 8000, 2)));
        file.open("tone.ogg", true, false, false);
        decoder.openData(file);
    }
};

TEST_F(OggDecoderTest, LoadsInStepsThenDecodesTheWholeStream)
{
    NpFile file;
    OggDecoderInMemory decoder;
    openTone(decoder, file);
    ASSERT_GT(file.size(), 0);
    // Rounds up, because a last partial block needs a step of its own: a file one byte longer than
    // kLoadStepSize takes two. The steps before the last must answer loading, and the last one
    // opened.
    const int steps = (file.size() + OggDecoderInMemory::kLoadStepSize - 1) / OggDecoderInMemory::kLoadStepSize;
    for (int i = 1; i < steps; ++i) {
        ASSERT_EQ(decoder.loadStep(file), OggDecoderInMemory::loading);
    }
    ASSERT_EQ(decoder.loadStep(file), OggDecoderInMemory::opened);
    const OggDecoderInMemory::Info info = decoder.info();
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.rate, 44100);
    EXPECT_EQ(info.channels, 2);
    // 44100 frames of 2 channels at 2 bytes each give 176400.
    EXPECT_EQ(decoder.bytesPerSecond(), 176400);

    std::vector<char> buffer(4096);
    long total = 0;
    long got;
    while ((got = decoder.read(buffer.data(), 4096)) > 0) {
        total += got;
    }
    // The loop ends on an error as well as at the end of the stream, so this tells a clean end (0)
    // from a negative result.
    EXPECT_EQ(got, 0);
    EXPECT_EQ(total, 11025 * 4);
    EXPECT_NEAR(decoder.time(), 0.25, 1e-6);
    // Seeking by time is exact to the frame.
    ASSERT_EQ(decoder.seekTime(0.125), 0);
    total = 0;
    while ((got = decoder.read(buffer.data(), 4096)) > 0) {
        total += got;
    }
    // 0.125 s is frame 5512.5, cut down to 5512, which leaves 5513 frames or 22052 bytes.
    EXPECT_EQ(total, (11025 - 5512) * 4);
}

TEST_F(OggDecoderTest, CallbacksReadSeekAndTellInsideTheBlock)
{
    NpFile file;
    OggDecoderInMemory decoder;
    openTone(decoder, file);
    while (decoder.loadStep(file) == OggDecoderInMemory::loading) {
    }
    const int size = decoder.size();
    ASSERT_EQ(size, file.size());

    // Opening may leave the position anywhere, so the checks begin from a known one.
    ASSERT_EQ(OggDecoderInMemory::seekCallback(&decoder, 0, SEEK_SET), 0);
    char head[4] = {};
    // Whole items only: 4 items of 1 byte, the Ogg capture pattern.
    EXPECT_EQ(OggDecoderInMemory::readCallback(head, 1, 4, &decoder), 4u);
    EXPECT_EQ(std::string(head, 4), "OggS");
    EXPECT_EQ(OggDecoderInMemory::tellCallback(&decoder), 4);
    EXPECT_EQ(OggDecoderInMemory::readCallback(nullptr, 1, 4, &decoder), 0u);

    EXPECT_EQ(OggDecoderInMemory::seekCallback(&decoder, -3, SEEK_END), 0);
    std::vector<char> tail(16);
    // Only one 2-byte item fits in the 3 bytes left.
    EXPECT_EQ(OggDecoderInMemory::readCallback(tail.data(), 2, 8, &decoder), 1u);
    // The item moved the position from size - 3 to size - 1; the odd last byte stays unread.
    EXPECT_EQ(OggDecoderInMemory::tellCallback(&decoder), size - 1);
    EXPECT_EQ(OggDecoderInMemory::seekCallback(&decoder, -1, SEEK_CUR), 0);
    EXPECT_EQ(OggDecoderInMemory::tellCallback(&decoder), size - 2);

    // Outside the block the position stops at its edge and the seek fails.
    EXPECT_EQ(OggDecoderInMemory::seekCallback(&decoder, 10, SEEK_END), -1);
    EXPECT_EQ(OggDecoderInMemory::tellCallback(&decoder), size);
    EXPECT_EQ(OggDecoderInMemory::readCallback(tail.data(), 1, 8, &decoder), 0u);
    EXPECT_EQ(OggDecoderInMemory::seekCallback(&decoder, -1, SEEK_SET), -1);
    EXPECT_EQ(OggDecoderInMemory::tellCallback(&decoder), 0);
    // 7 is none of SEEK_SET, SEEK_CUR and SEEK_END.
    EXPECT_EQ(OggDecoderInMemory::seekCallback(&decoder, 0, 7), -1);
    // Only the low 32 bits of an offset count.
    EXPECT_EQ(OggDecoderInMemory::seekCallback(&decoder, (ogg_int64_t{1} << 32) + 5, SEEK_SET), 0);
    EXPECT_EQ(OggDecoderInMemory::tellCallback(&decoder), 5);
    EXPECT_EQ(OggDecoderInMemory::closeCallback(&decoder), 0);
}

TEST_F(OggDecoderTest, FilesThatAreNotOggOrEmptyFail)
{
    put("empty.ogg", std::string());
    put("text.ogg", std::string("not a stream at all"));
    const auto whole = SoundMaker::oggFile(test_interface_sound::sine(441.0, 4410, 8000));
    // The first 100 bytes begin like a real Ogg stream but end before any audio, so this case gets
    // past a check of the capture pattern alone.
    put("bgm/cut.ogg", std::vector<unsigned char>(whole.begin(), whole.begin() + 100));
    for (const char* name : {"empty.ogg", "text.ogg", "missing.ogg", "bgm/cut.ogg"}) {
        NpFile file;
        file.open(name, true, false, false);
        OggDecoderInMemory decoder;
        decoder.openData(file);
        OggDecoderInMemory::LoadState state;
        // The state is kept outside the loop because the answer that ends it is the one checked
        // below.
        while ((state = decoder.loadStep(file)) == OggDecoderInMemory::loading) {
        }
        EXPECT_EQ(state, OggDecoderInMemory::failed) << name;
        EXPECT_FALSE(decoder.isOpened()) << name;
        // A failed load leaves no block behind, whether the file was missing, empty or held the
        // wrong bytes.
        EXPECT_EQ(decoder.size(), 0) << name;
    }
}

TEST_F(OggDecoderTest, OpenFileLoadsAndOpensAtOnce)
{
    put("bgm/a.ogg", SoundMaker::oggFile(test_interface_sound::sine(441.0, 4410, 8000)));
    OggDecoderInMemory decoder;
    // No loadStep calls follow: openFile has done all the loading when it returns.
    decoder.openFile("bgm/a.ogg");
    EXPECT_TRUE(decoder.isOpened());
    EXPECT_EQ(decoder.info().channels, 1);
    decoder.clear();
    EXPECT_FALSE(decoder.isOpened());
    EXPECT_EQ(decoder.time(), 0.0);
}

} // namespace
