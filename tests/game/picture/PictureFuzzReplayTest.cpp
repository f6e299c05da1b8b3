#include "DocumentFolder.h"
#include "RecordingManager.h"

#include "fuzz/PictureFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The recording graphics device and the file layer, as the fuzz program
// makes them.
class PictureFuzzReplayTest : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        mFiles.emplace();
    }
    void TearDown() override
    {
        mFiles.reset();
        RecordingManager::TearDown();
    }

    std::optional<DocumentFolder> mFiles;
};

} // namespace

// Replays the picture documents' fuzz corpus (the demo's documents and every
// input a fuzz run found faulty): each is read into a container or refused
// by its check, without a crash or a sanitizer report.
TEST_F(PictureFuzzReplayTest, Corpus)
{
    int inputs = 0;
    testing::internal::CaptureStderr(); // missing textures and refusals are logged
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_PICTURE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(pictureFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++inputs;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GE(inputs, 10);
}
