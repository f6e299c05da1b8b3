#include "FuzzReplay.h"
#include "SiteFixture.h"

#include "fuzz/ScriptDocumentFuzzTarget.h"

#include "flow/commands/FlowCommands.h"
#include "field/site/FieldCommands.h"

#include <gtest/gtest.h>

namespace {

class ScriptDocumentFuzzReplayTest : public SiteTest {};

// Replays the script documents' fuzz corpus (the demo's map documents and
// every input a fuzz run found faulty), loaded with the flow's and the
// field's commands for the fixture's play state.
TEST_F(ScriptDocumentFuzzReplayTest, Corpus)
{
    FlowCommands::registerAll();
    registerFieldCommands();
    setScriptDocumentFuzzHost(&mPlay->scriptHost());
    testing::internal::CaptureStderr(); // what the loader cannot make is reported
    const int inputs = replayFuzzCorpus(TARVIK_SCRIPT_DOCUMENT_CORPUS, scriptDocumentFuzzOneInput);
    testing::internal::GetCapturedStderr();
    setScriptDocumentFuzzHost(nullptr);
    EXPECT_GE(inputs, 5);
}

} // namespace
