#include "DatabaseFuzzTarget.h"

#include "FakeDocuments.h"
#include "FuzzRefusal.h"

#include "database/AbilityTable.h"
#include "database/Database.h"
#include "database/EnemyTable.h"
#include "database/LinkTable.h"
#include "database/MapPictures.h"
#include "database/RaceTable.h"
#include "database/ShellTable.h"
#include "database/SiteTable.h"
#include "database/StateTable.h"
#include "database/SymbolTable.h"
#include "database/ToolTable.h"
#include "database/UnitPictureTable.h"
#include "database/values/TermTable.h"
#include "database/variables/VariableStore.h"

#include <string>

namespace {

struct Document {
    const char* path;
    // What the document holds when the input replaces another one.
    const char* sound;
};

// Records that name each other the way the demo's do, so that an input that
// changes one document still meets the others' references. The names are
// ASCII: the fuzz build's literals stay UTF-8, which the reader takes for
// CP932.
const Document kDocuments[] = {
    {Database::StateTable::kPath, "state{ name Poison; ID 101; timer 3; harm; }"},
    {Database::AbilityTable::kPath, "ability{ name Slash; power{ status Attack,100; } attack{ } }"},
    {Database::ToolTable::kPath, "tool{ name Sword; fullName IronSword; icon Sword; price 40; attack 8; potential Slash; }"},
    {Database::ShellTable::kPath, "shell{ name Alto; fullName SwordAlto; equip{ slot 0; name IronSword; } }"},
    {Database::EnemyTable::kPath, ""},
    {Database::RaceTable::kPath, ""},
    {Database::SiteTable::kPath, "site{ name Town; file w/town; position 1; save 1; encounter{ none; } }"},
    {Database::LinkTable::kPath, ""},
    {Database::LinkTable::kContainerPath, ""},
    {VariableStore::kDeclarationPath, "int progress; int energy; str BGM;"},
    {Database::UnitPictureTable::kPath, ""},
    {Database::SymbolTable::kPath, ""},
    {Database::MapPictures::kPath, ""},
    {Database::MapPictures::kObjectPath, ""},
};
constexpr size_t kDocumentCount = sizeof(kDocuments) / sizeof(kDocuments[0]);

} // namespace

bool databaseFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return true;
    }
    const size_t chosen = data[0] % kDocumentCount;
    // Documents are text up to their first NUL.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    FakeDocuments::install();
    for (size_t i = 0; i < kDocumentCount; ++i) {
        FakeDocuments::set(kDocuments[i].path, i == chosen ? text.c_str() : kDocuments[i].sound);
    }
    TermTable::create();
    FuzzRefusal::refusable([] { Database::create(); });
    Database::destroy();
    TermTable::destroy();
    FakeDocuments::uninstall();
    return true;
}
