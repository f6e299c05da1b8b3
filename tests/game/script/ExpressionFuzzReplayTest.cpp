#include "fuzz/ExpressionFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

// Replays the expression fuzz corpus (seeds and every input a fuzz run found
// faulty) as a normal test, so the compiler keeps passing them in every
// build.
TEST(ExpressionFuzzReplayTest, Corpus)
{
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_EXPRESSION_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(expressionFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 5);
}
