#include "TextureFixture.h"
#include "fuzz/ImageFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

// Replays the image fuzz corpus (seeds and every input a fuzz run found
// faulty) as a normal test, so the readers keep passing them in every build.
TEST(ImageFuzzReplayTest, Corpus)
{
    TextureTest::Log log;
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_IMAGE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(imageFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << entry.path();
        ++inputs;
    }
    EXPECT_GE(inputs, 8);
}
