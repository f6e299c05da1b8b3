#include "FuzzReplay.h"
#include "DocumentFolder.h"
#include "RecordingManager.h"

#include "fuzz/PictureFuzzTarget.h"

#include <gtest/gtest.h>

#include <optional>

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

// Replays the picture documents' fuzz corpus (the demo's documents and every
// input a fuzz run found faulty): each is read into a container or refused
// by its check, without a crash or a sanitizer report.
TEST_F(PictureFuzzReplayTest, Corpus)
{
    testing::internal::CaptureStderr(); // missing textures and refusals are logged
    const int inputs = replayFuzzCorpus(TARVIK_PICTURE_CORPUS, pictureFuzzOneInput);
    testing::internal::GetCapturedStderr();
    EXPECT_GE(inputs, 10);
}

} // namespace
