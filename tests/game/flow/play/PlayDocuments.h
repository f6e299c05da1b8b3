/*
 * Puts a small database in memory in place of the data files, and takes it down again. Install and
 * uninstall form a pair around the life of a play state: the state is created after the one and
 * must be gone before the other.
 */
#pragma once

#include "FakeDocuments.h"

#include "database/Database.h"
#include "database/values/TermTable.h"
#include "flow/play/PlayState.h"

// The small database that the play state's tests serve from memory: six
// characters (two wearing a helmet, the swordsman his sword), three tools,
// and the declarations, sites and start script each test gives.
namespace PlayDocuments {

// Equipment is given by a tool's full name, so the sword appears as 鉄の剣, not 剣. The helmet has no
// full name of its own and goes by its name.
constexpr const char* kShells = R"(
shell{ name アルト; fullName 剣士アルト; status{ status{ HP 900; EP 80; } } startingStatus{ status{ HP 60; EP 10; } }
	equip{ slot 0; name 鉄の剣; } equip{ slot 3; name 兜; } }
shell{ name マリカ; fullName 術師マリカ; status{ status{ HP 500; EP 50; } } startingStatus{ status{ HP 40; EP 5; } }
	equip{ slot 3; name 兜; } }
shell{ name ロウ; fullName 槍兵ロウ; status{ status{ HP 500; EP 50; } } startingStatus{ status{ HP 40; EP 5; } } }
shell{ name セナ; fullName 弓手セナ; status{ status{ HP 500; EP 50; } } startingStatus{ status{ HP 40; EP 5; } } }
shell{ name ミオ; fullName 僧侶ミオ; status{ status{ HP 500; EP 50; } } startingStatus{ status{ HP 40; EP 5; } } }
shell{ name ガイ; fullName 拳士ガイ; status{ status{ HP 500; EP 50; } } startingStatus{ status{ HP 40; EP 5; } } }
)";
constexpr const char* kAbilities = "ability{ name 構え; power{ } attack{ } }";
constexpr const char* kTools = R"(
tool{ name 薬草; icon 草; price 8; }
tool{ name 剣; fullName 鉄の剣; icon 剣; price 40; attack 8; }
tool{ name 兜; icon 兜; price 30; slot あたま; passive{ ability{ name 構え; level 2; } } }
)";

inline void install(const char* head, const char* sites, const char* start)
{
    FakeDocuments::install();
    TermTable::create();
    // The texts are put in place before the database is created from them.
    FakeDocuments::set("src/data/shell.txt", kShells);
    FakeDocuments::set("src/data/ability.txt", kAbilities);
    FakeDocuments::set("src/data/tool.txt", kTools);
    FakeDocuments::set("src/data/map/list.txt", sites);
    FakeDocuments::set("src/data/map/head.txt", head);
    FakeDocuments::set(PlayState::kStartScriptPath, start);
    Database::create();
}

inline void uninstall()
{
    // Taken down in the reverse order of install, the documents last.
    Database::destroy();
    TermTable::destroy();
    FakeDocuments::uninstall();
}

} // namespace PlayDocuments
