#include "FileIOTestSupport.h"
#include "fuzz/FuzzEntries.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every input of a corpus folder, the crashes found by fuzzing among them, goes
// through its entry point once; a stray access stops the run under the
// address sanitizer.
void replay(const char* folder, bool (*entry)(const std::uint8_t*, std::size_t))
{
    int inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(TARVIK_FUZZ_CORPUS) + "/" + folder)) {
        std::string bytes = FileIOTest::readFile(file.path().string());
        SCOPED_TRACE(file.path().filename().string());
        entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzReplay, ArchiveCorpus)
{
    testing::internal::CaptureStderr(); // refusals are logged
    replay("archive", fuzzArchive);
    testing::internal::GetCapturedStderr();
    gDebugStream.destroy();
}

TEST(FuzzReplay, DecompressCorpus)
{
    replay("lz", fuzzDecompress);
}

} // namespace
