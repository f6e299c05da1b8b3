#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The replay tests' loop: every file of a fuzz corpus folder (the seeds and
// the inputs a fuzz run found faulty) through the fuzz program's target, as a
// normal test in every build; the target must keep its promise for each. The
// count of inputs replayed.
template <class Target>
int replayFuzzCorpus(const char* folder, Target target)
{
    int inputs = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << entry.path();
        ++inputs;
    }
    return inputs;
}
