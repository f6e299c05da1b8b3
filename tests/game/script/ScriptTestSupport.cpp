/*
 * Builds what a script test stands on: documents in memory, the log stream, the term table and the
 * database, then the head document a game reads its variables from. A FakeGame made in the test
 * body hooks itself in as the host's sequence, unhooks when destroyed, and answers tool counts
 * from its maps.
 */
#include "ScriptTestSupport.h"

#include "FakeDocuments.h"
#include "SeamDoubles.h"

#include "database/Database.h"
#include "database/Tool.h"
#include "database/values/TermTable.h"

#include "Tarvik/Base/DebugStream.h"

void ScriptTestSupport::setDocument(const char* path, const char* text)
{
    FakeDocuments::set(path, text);
}

FakeGame::FakeGame()
{
    ScriptHost::setSequence(this);
}

FakeGame::~FakeGame()
{
    ScriptHost::setSequence(nullptr);
}

int32_t FakeGame::toolCount(const Database::Tool& tool) const
{
    // A tool without an entry counts as 0; find adds no entry, so the map can stay const.
    const auto found = tools.find(tool.fullName.text());
    return found == tools.end() ? 0 : found->second;
}

int32_t FakeGame::totalToolCount(const Database::Tool& tool) const
{
    const auto found = totalTools.find(tool.fullName.text());
    return found == totalTools.end() ? 0 : found->second;
}

void ScriptTest::SetUp()
{
    FakeDocuments::install();
    gDebugStream.create();
    TermTable::create();
    ScriptTestSupport::setDocument("src/data/tool.txt",
                                   "tool{ name 薬草; icon 草; price 8; } tool{ name 銅の剣; icon 剣; price 30; attack 5; }");
    Database::create();
    ScriptTestSupport::setDocument(VariableStore::kDeclarationPath, kHead);
    SeamDoubles::setRandom({});
}

void ScriptTest::TearDown()
{
    // Reverse order of SetUp, so the documents are the last to go.
    Database::destroy();
    TermTable::destroy();
    gDebugStream.destroy();
    FakeDocuments::uninstall();
}
