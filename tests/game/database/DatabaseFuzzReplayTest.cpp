#include "FuzzReplay.h"
#include "fuzz/DatabaseFuzzTarget.h"

#include <gtest/gtest.h>

// Replays the database fuzz corpus (a seed per document and every input a
// fuzz run found faulty): each loads or is refused by its check, without a
// crash or a sanitizer report.
TEST(DatabaseFuzzReplayTest, Corpus)
{
    testing::internal::CaptureStderr(); // refusals and lookups are logged
    const int inputs = replayFuzzCorpus(TARVIK_DATABASE_CORPUS, databaseFuzzOneInput);
    testing::internal::GetCapturedStderr();
    EXPECT_GT(inputs, 10);
}
