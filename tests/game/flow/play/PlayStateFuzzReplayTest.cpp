#include "PlayFixture.h"

#include "fuzz/PlayStateFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class PlayStateFuzzReplayTest : public PlayFixture {};

} // namespace

// Replays the play-state reader's fuzz corpus (saves taken and refused, and
// every input a fuzz run found faulty) beside the fixture's new game.
TEST_F(PlayStateFuzzReplayTest, Corpus)
{
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_PLAY_STATE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(playStateFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++inputs;
    }
    EXPECT_GE(inputs, 5);
}
