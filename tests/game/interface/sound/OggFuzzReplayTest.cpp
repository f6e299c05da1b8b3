#include "FuzzReplay.h"
#include "SoundFixture.h"

#include "fuzz/OggFuzzTarget.h"

#include <gtest/gtest.h>

namespace {

class OggFuzzReplayTest : public test_interface_sound::SoundTest {};

// Replays the music decoder's fuzz corpus (tracks made by sound-maker, cut,
// damaged and chained, and every input a fuzz run found faulty) through the
// file layer of the sound tests' folder.
TEST_F(OggFuzzReplayTest, Corpus)
{
    const int inputs = replayFuzzCorpus(TARVIK_OGG_CORPUS, oggFuzzOneInput);
    EXPECT_GE(inputs, 5);
}

} // namespace
