#include "SiteFixture.h"

#include "fuzz/ScriptDocumentFuzzTarget.h"

#include "flow/commands/FlowCommands.h"
#include "field/site/FieldCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class ScriptDocumentFuzzReplayTest : public SiteTest {};

} // namespace

// Replays the script documents' fuzz corpus (the demo's map documents and
// every input a fuzz run found faulty), loaded with the flow's and the
// field's commands for the fixture's play state.
TEST_F(ScriptDocumentFuzzReplayTest, Corpus)
{
    FlowCommands::registerAll();
    registerFieldCommands();
    setScriptDocumentFuzzHost(&mPlay->scriptHost());
    int inputs = 0;
    testing::internal::CaptureStderr(); // what the loader cannot make is reported
    for (const fs::directory_entry& entry : fs::directory_iterator(TARVIK_SCRIPT_DOCUMENT_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(scriptDocumentFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
        ++inputs;
    }
    testing::internal::GetCapturedStderr();
    setScriptDocumentFuzzHost(nullptr);
    EXPECT_GE(inputs, 5);
}
