#include "fuzz/WaveFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

// Replays the WAV fuzz corpus (seeds and every input a fuzz run found faulty)
// as a normal test, so the reader keeps passing them in every build.
TEST(WaveFuzzReplayTest, Corpus)
{
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_WAVE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(waveFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << entry.path();
        ++inputs;
    }
    EXPECT_GE(inputs, 5);
}
