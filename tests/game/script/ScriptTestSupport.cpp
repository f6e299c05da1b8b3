#include "ScriptTestSupport.h"

#include "FakeDocuments.h"

#include "foundation/database/Database.h"
#include "foundation/database/RecordServices.h"
#include "foundation/database/Services.h"
#include "foundation/database/Tool.h"
#include "foundation/values/TermTable.h"

#include "Tarvik/Base/DebugStream.h"

namespace {

std::vector<int32_t> gRandom;
std::vector<int32_t> gDraws;

} // namespace

// The database's other services: what the scripts do not reach answers
// nothing.
namespace DatabaseServices {

int32_t randomInt(int32_t n)
{
    gDraws.push_back(n);
    const int32_t value = gRandom.empty() ? 0 : gRandom[(gDraws.size() - 1) % gRandom.size()];
    return n > 0 ? value % n : 0;
}

const Picture::Model* findGuiIcon(const char*)
{
    return nullptr;
}

float unitHpRatio(const Unit& unit)
{
    return unit.hpRatio;
}

bool unitIsActive(const Unit&)
{
    return true;
}

int32_t unitMemberLevel(const Unit&)
{
    return 0;
}

float randomFloat(float)
{
    return 0.0f;
}

int32_t weightedPick(const float*, int32_t)
{
    return 0;
}

const Face* findFace(const char*)
{
    return nullptr;
}

} // namespace DatabaseServices

void ScriptTestSupport::setDocument(const char* path, const char* text)
{
    FakeDocuments::set(path, text);
}

void ScriptTestSupport::setRandom(std::vector<int32_t> values)
{
    gRandom = std::move(values);
    gDraws.clear();
}

const std::vector<int32_t>& ScriptTestSupport::randomDraws()
{
    return gDraws;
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
    ScriptTestSupport::setRandom({});
}

void ScriptTest::TearDown()
{
    Database::destroy();
    TermTable::destroy();
    gDebugStream.destroy();
    FakeDocuments::uninstall();
}
