#include "fuzz/FileLayerFuzzTargets.h"

#include "Tarvik/Base/DebugStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Every input of a corpus folder (seeds and each input a fuzz run found
// faulty) goes through its entry point once, in every build.
void replay(const char* folder, bool (*entry)(const uint8_t*, size_t))
{
    gDebugStream.create();
    testing::internal::CaptureStderr(); // refusals are logged
    int inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(TARVIK_FILE_LAYER_CORPUS) + "/" + folder)) {
        std::ifstream in(file.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << file.path();
        ++inputs;
    }
    testing::internal::GetCapturedStderr();
    gDebugStream.destroy();
    EXPECT_GT(inputs, 3);
}

} // namespace

TEST(FileLayerFuzzReplay, PackedFiles)
{
    replay("packed-corpus", packedFileFuzzOneInput);
}

TEST(FileLayerFuzzReplay, FieldMaps)
{
    replay("fmf-corpus", fieldMapFuzzOneInput);
}
