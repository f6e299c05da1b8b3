/*
 * Supplies the record texts and the setup that the database tests share. load() puts three texts
 * under the paths the database reads and then creates the database from them, so its tables hold
 * what the test passed. The default texts depend on each other: the tools name abilities of the
 * cast and the abilities name its states, so a replaced text may need its neighbours replaced too.
 */
#pragma once

#include "FakeDocuments.h"
#include "SeamDoubles.h"

#include "database/Database.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Document.h"

#include <gtest/gtest.h>

// A small cast of states, abilities and tools, served from memory.
namespace Fixture {

// Tests rely on both the positions and the count of these records. 毒 and 強毒 share ID 101, 守り and
// 大守り share 107, so a lookup by ID needs the parameter to tell them apart.
inline constexpr const char* kStates = R"(
state{ name 毒; ID 101; timer 3; vanish 30; overWrite 2; harm; critical; }
state{ name 強毒; ID 101; parameter 2; harm 0; critical; }
state{ name 麻痺; ID 102; harm; critical; }
state{ name 守り; ID 107; parameter 1; }
state{ name 大守り; ID 107; parameter 2; }
)";

// 氷槍 comes before 火球 so that learning at 魔法 3 must skip it.
inline constexpr const char* kAbilities = R"(
ability{ name 氷槍; power{ } attack{ } skill{ 魔法 3; 妖術 2; } }
ability{
	name 術,火球; cost 5,2; area 円; range 遠; speed 3; accuracy 90;
	power{ status Magic,120; rate 50; random 20; constance 7; }
	attack{ factor 術; element 熱; addition{ name 毒; accuracy 40; level 2; } recoil{ name 麻痺; accuracy 5; } }
	skill{ 魔法 3; }
}
ability{ name 斬り; power{ status Attack,100; } attack{ element 斬撃; } }
ability{ name 護符; effect caution; power{ } attack{ factor 符,術; } }
ability{ name 札; fullName 光の札; power{ } attack{ factor 術,符; } }
ability{ name 構え; effect whatever; type 補助; power{ } attack{ }
	auto{ accuracy 50; parry 10; target 全; type 追撃; smart 0; condition{ HP 0,50; level 3; active; } } }
ability{ name 鼓舞; announce 0; active 0; type 補助; range 自; area 全; expression 7; power{ } attack{ }
	defense{ element{ 熱 10; } resist !,毒; } }
)";

// The first auto of 銅の剣 has no trigger, so the one of 構え must stand in; 薬草 gives almost nothing
// and so shows the defaults.
inline constexpr const char* kTools = R"(
tool{ name 短剣; icon 剣; price 10; attack 12; slot あたま; }
tool{
	name 銅の剣; fullName 銅の剣改; icon 剣; price 3; attack 5,-9; shell アルト; shell マリカ; script 斬る;
	attack{ element 斬撃; addition{ name 麻痺; accuracy 10; } }
	ability 射; potential 斬り; common 火球; common 0;
	passive{ ability{ name 構え; level 2; } }
	auto{ ability 構え; }
	auto{ ability 斬り; trigger{ accuracy 100; parry 0; target 術; } }
}
tool{ name 薬草; icon 草; price 0; help 傷を治す; }
tool{ name 兜; icon 兜; price 20; defense 4; slot あたま,そのた;
	status{ HP 20; 腕力 -3; }
	defense{ element{ 熱 10; } factor{ 音 5; } resist 毒; }
	passive{ ability{ name 構え; level 1; } ability{ name 斬り; level 4; } } }
)";

} // namespace Fixture

// Serves the documents from memory and creates the term table; the database
// is created by the test with the documents it wants.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDocuments::install();
        TermTable::create();
    }

    void TearDown() override
    {
        // Goes in the reverse of the order of creation. It also runs when a test never loaded or
        // has already destroyed the database, which destroy() accepts.
        Database::destroy();
        TermTable::destroy();
        FakeDocuments::uninstall();
        // The random sequence is static, so one set by a test would otherwise carry over into the
        // next.
        SeamDoubles::setRandom({0});
    }

    // Call it once per test: create() keeps an existing database, so a second call would change
    // the documents but not the tables.
    static void load(const char* states = Fixture::kStates, const char* abilities = Fixture::kAbilities,
                     const char* tools = Fixture::kTools)
    {
        FakeDocuments::set("src/data/state.txt", states);
        FakeDocuments::set("src/data/ability.txt", abilities);
        FakeDocuments::set("src/data/tool.txt", tools);
        Database::create();
    }

    // The first child of a document parsed from the text.
    const Nml::Element& element(const char* text)
    {
        // The element returned lives in mDocument, so the next call invalidates the reference from
        // the previous one.
        mDocument.clear();
        mDocument.parse(text, true);
        return *mDocument.child(0);
    }

    Nml::Document mDocument;
};
