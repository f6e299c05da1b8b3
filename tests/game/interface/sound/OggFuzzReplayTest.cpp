#include "SoundFixture.h"

#include "fuzz/OggFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class OggFuzzReplayTest : public test_interface_sound::SoundTest {};

} // namespace

// Replays the music decoder's fuzz corpus (tracks made by sound-maker, cut,
// damaged and chained, and every input a fuzz run found faulty) through the
// file layer of the sound tests' folder.
TEST_F(OggFuzzReplayTest, Corpus)
{
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_OGG_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(oggFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << entry.path();
        ++inputs;
    }
    EXPECT_GE(inputs, 5);
}
