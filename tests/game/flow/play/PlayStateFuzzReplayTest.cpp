#include "FuzzReplay.h"
#include "PlayFixture.h"

#include "fuzz/PlayStateFuzzTarget.h"

#include <gtest/gtest.h>

namespace {

class PlayStateFuzzReplayTest : public PlayFixture {};

// Replays the play-state reader's fuzz corpus (saves taken and refused, and
// every input a fuzz run found faulty) beside the fixture's new game.
TEST_F(PlayStateFuzzReplayTest, Corpus)
{
    const int inputs = replayFuzzCorpus(TARVIK_PLAY_STATE_CORPUS, playStateFuzzOneInput);
    EXPECT_GE(inputs, 5);
}

} // namespace
