#include "fuzz/DatabaseFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

// Replays the database fuzz corpus (a seed per document and every input a
// fuzz run found faulty): each loads or is refused by its check, without a
// crash or a sanitizer report.
TEST(DatabaseFuzzReplayTest, Corpus)
{
    int inputs = 0;
    testing::internal::CaptureStderr(); // refusals and lookups are logged
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_DATABASE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(databaseFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++inputs;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(inputs, 10);
}
