#pragma once

#include "FakeDocuments.h"
#include "RecordingManager.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/AbilityTable.h"
#include "database/Database.h"
#include "database/EnemyTable.h"
#include "database/ShellTable.h"
#include "database/StateTable.h"
#include "database/ToolTable.h"
#include "database/values/TermTable.h"
#include "flow/play/PlayState.h"
#include "member/Member.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The revivals the battle asked its effects for, and what it asked of its
// frame: the times the event scripts were started and the fallen enemies
// handed over (owned here).
namespace BattleDoubles {
std::vector<const Unit*>& revivals();
int32_t& eventStarts();
std::vector<std::unique_ptr<Unit>>& fallen();
} // namespace BattleDoubles

// A battle over a small database served from memory, inside a new game
// without a field; the picture manager stands on the recording graphics
// device (the message windows measure their texts in its fonts) and the game
// random generator is seeded.
class BattleTest : public RecordingManager {
protected:
    // Every state ID the battle rules ask for, and the instant effects.
    static constexpr const char* kStates = R"(
state{ name 気力回復; ID 1; }
state{ name 腕力上昇; ID 2; parameter 3; }
state{ name 謎上昇; ID 2; parameter 9; }
state{ name 体力低下; ID 3; parameter 5; }
state{ name 溜め崩し; ID 4; }
state{ name 治療; ID 5; }
state{ name 結界; ID 6; }
state{ name 浄化; ID 7; }
state{ name 即死; ID 8; }
state{ name 封印; ID 9; }
state{ name 看破; ID 10; }
state{ name 毒; ID 101; timer 3; vanish 40; overWrite 2; harm; }
state{ name 痺れ; ID 102; timer 1; vanish 60; harm; }
state{ name 錯乱; ID 103; harm; }
state{ name 術冴え; ID 104; }
state{ name 目眩まし; ID 105; harm; }
state{ name 衰弱; ID 106; harm; }
state{ name 守り; ID 107; overWrite 1; }
state{ name 幻影; ID 201; }
state{ name 受け身; ID 202; }
state{ name 反射膜; ID 203; }
state{ name 再起; ID 204; overWrite 2; }
state{ name 無敵; ID 205; }
state{ name 過負荷; ID 206; }
state{ name 連唱; ID 301; }
state{ name 極意; ID 302; }
state{ name 長期; ID 400; timer 2; vanish 100; }
state{ name 居座り; ID 401; timer 1; }
state{ name 上書き0; ID 402; timer 4; }
state{ name 上書き1; ID 403; timer 4; overWrite 1; }
state{ name 上書き2; ID 404; timer 4; overWrite 2; }
)";
    static constexpr const char* kAbilities = R"(
ability{ name 斬り; power{ } attack{ } }
ability{ name 構え; power{ } attack{ } defense{ element{ 熱 7; } } }
ability{ name 自動回復; power{ } attack{ } }
ability{ name 入門; power{ } attack{ } }
ability{ name 自撃; range 自; power{ } attack{ } }
ability{ name 自援; type 補助; range 自; power{ } attack{ } }
ability{ name 近撃; range 近; power{ } attack{ } }
ability{ name 近援; type 補助; range 近; power{ } attack{ } }
ability{ name 遠撃; range 遠; power{ } attack{ } }
ability{ name 遠援; type 補助; range 遠; power{ } attack{ } }
ability{ name 待ち; range 遠; active 0; power{ } attack{ } }
ability{ name 溜め撃ち; range 遠; charge 2; speed 40; power{ } attack{ } }
ability{ name 術,連弾; cost 5,3; range 遠; power{ } attack{ factor 術; } }
ability{ name 予告; range 遠; notice 力を溜めている; power{ } attack{ } }
ability{ name 鈍足; range 遠; speed -1000; power{ } attack{ } }
ability{ name 封印中; range 遠; expression 0; power{ } attack{ } }
)";
    // What actions and their automatic answers are made of; no power draws
    // a random part ("random 0"), so only hits and states roll.
    static constexpr const char* kActionAbilities = R"(
ability{ name 殴り; range 遠; power{ constance 20; random 0; } attack{ factor 接触; } }
ability{ name 術,雷; range 遠; power{ constance 20; random 0; } attack{ factor 術; } }
ability{ name 毒牙; range 遠; power{ constance 10; random 0; }
	attack{ addition{ name 毒; accuracy 60; } addition{ name 痺れ; accuracy 101; } addition{ accuracy 100; } } }
ability{ name 癒し; type 補助; range 遠; power{ constance 30; random 0; } attack{ addition{ name 守り; accuracy 100; } } }
ability{ name 吸血; range 遠; recoil 1; power{ constance 10; random 0; }
	attack{ factor 吸収; recoil{ name 痺れ; accuracy 100; } recoil{ name 衰弱; accuracy 0; } } }
ability{ name 薙ぎ; range 遠; area 列; power{ constance 10; random 0; } attack{ } }
ability{ name 空振り; range 遠; area 無; power{ constance 10; random 0; } attack{ } }
ability{ name 突き; range 近; power{ constance 10; random 0; } attack{ factor 接触; } }
ability{ name 斬り返し; range 近; active 0; power{ constance 7; random 0; } attack{ }
	auto{ accuracy 100; parry 50; target 接触; type 反撃; } }
ability{ name 道連れ; range 遠; active 0; power{ constance 5; random 0; } attack{ }
	auto{ accuracy 100; parry 0; target 接触; type ファイナルアタック; } }
ability{ name 跳ね返し; active 0; power{ } attack{ factor 反射; }
	auto{ accuracy 100; parry 100; target 術; type 反撃; } }
ability{ name ミモリ; active 0; power{ } attack{ factor 反射; }
	auto{ accuracy 100; parry 100; target 術; type 反撃; } }
ability{ name 追い討ち; range 遠; power{ constance 3; random 0; } attack{ }
	auto{ accuracy 100; parry 0; target 接触; type 追撃; } }
ability{ name パリィ; type 補助; range 自; power{ } attack{ }
	auto{ accuracy 100; parry 100; target 接触; type 反撃; smart 0; } }
ability{ name ミルダン; type 補助; range 自; power{ constance 1; random 0; } attack{ }
	auto{ accuracy 100; parry 0; target 全; type 反撃; smart 0; } }
)";
    // The basic commands every command menu offers.
    static constexpr const char* kBasicCommands = R"(
ability{ name ＳＰ回復; type 補助; range 自; area 無; power{ } attack{ } }
ability{ name 身を守る; type 補助; range 自; area 無; power{ } attack{ } }
ability{ name 逃げる; type 補助; range 自; area 無; power{ } attack{ } }
)";
    // 呪いの剣 halves nothing itself: the curse is a state.
    static constexpr const char* kTools = R"(
tool{ name 木の剣; icon 剣; price 10; attack 12; defense 1; status{ 腕力 5; } }
tool{ name 兜; icon 兜; price 30; slot あたま; defense 4; status{ HP 20; } defense{ element{ 熱 10; } } }
tool{ name 靴; icon 靴; price 5; slot あし; defense 2; passive{ ability{ name 自動回復; level 30; } } }
)";
    static constexpr const char* kShells = R"(
shell{ name アルト; fullName 剣士アルト;
	status{ status{ HP 900; SP 120; EP 80; 腕力 90; 敏捷 70; 体力 85; 知力 30; 精神 45; } skill{ 機械 12; } }
	startingStatus{ status{ HP 100; SP 31; EP 20; 腕力 45; 敏捷 10; 体力 20; 知力 8; 精神 12; } skill{ 機械 1; } }
	defense{ element{ 熱 10; 冷 -4; } factor{ 音 5; } } }
shell{ name マリカ; fullName 術師マリカ;
	status{ status{ HP 600; SP 200; EP 100; 腕力 30; 敏捷 60; 体力 40; 知力 90; 精神 80; } }
	startingStatus{ status{ HP 40; SP 20; EP 20; 腕力 6; 敏捷 8; 体力 6; 知力 14; 精神 10; } } }
)";
    // Grows only where a test lowers its values: everything but 腕力 stands
    // at its limit.
    static constexpr const char* kGrowingShell = R"(
shell{ name 育成; fullName 見習い育成; model アルト;
	status{ status{ HP 999; SP 98; EP 99; 腕力 1000; 敏捷 99; 体力 99; 知力 99; 精神 99; } skill{ 魔法 20; } }
	startingStatus{ status{ HP 999; SP 98; EP 99; 腕力 40; 敏捷 99; 体力 99; 知力 99; 精神 99; } skill{ 魔法 5; 機械 30; } } }
)";
    static constexpr const char* kEnemies = R"(
enemy{ name 鼠; level 1,100; status{ HP 100; 腕力 20; 敏捷 10; 体力 10; 知力 5; 精神 5; } defense{ } }
enemy{ name 蛹; level 1,100; status{ HP 100; 腕力 10; } defense{ }
	metamorphose{ name 蝶; expression 1; } }
enemy{ name 蝶; level 1,100; status{ HP 300; 腕力 30; } defense{ } }
)";
    static constexpr const char* kUnitPictures =
        "アルト figure,256; マリカ figure,240; 鼠 figure,200; 蛹 figure,200; 蝶 figure,256;";
    static constexpr const char* kFigure = R"(
model{ name stand; } model{ name down; } model{ name pinch; } model{ name scramble; } model{ name appear; }
model{ name damage; }
)";
    static constexpr const char* kHead = "int progress; int energy; int score; int battleCount; int winCount;"
                                         " int clear; int loop; str BGM;";
    static constexpr const char* kSites = "site{ name クルメラ; file w/town; BGM 町; position 1; save 1;"
                                          " encounter{ none; } }";

    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
        GameRandom::createSeeded(7);
        FakeDocuments::install();
        TermTable::create();
        FakeDocuments::set("src/data/state.txt", kStates);
        FakeDocuments::set("src/data/ability.txt",
                           (std::string(kAbilities) + kActionAbilities + kBasicCommands).c_str());
        FakeDocuments::set("src/data/tool.txt", kTools);
        FakeDocuments::set("src/data/shell.txt", (std::string(kShells) + kGrowingShell).c_str());
        FakeDocuments::set("src/data/enemy.txt", kEnemies);
        FakeDocuments::set("src/picture/unit/list.txt", kUnitPictures);
        FakeDocuments::set("src/picture/unit/figure.txt", kFigure);
        FakeDocuments::set("src/data/map/list.txt", kSites);
        FakeDocuments::set("src/data/map/head.txt", kHead);
        FakeDocuments::set(PlayState::kStartScriptPath, "");
        addDocuments();
        Database::create();
        state = std::make_unique<PlayState>();
        battle = std::make_unique<Battle>(state.get());
        BattleDoubles::revivals().clear();
        BattleDoubles::eventStarts() = 0;
    }

    void TearDown() override
    {
        // The fallen hold instances of the battle's pool.
        BattleDoubles::fallen().clear();
        battle.reset();
        members.clear();
        state.reset();
        Database::destroy();
        TermTable::destroy();
        FakeDocuments::uninstall();
        GameRandom::destroy();
        Picture::Manager::destroy();
        RecordingManager::TearDown();
    }

    // A suite's own documents, set before the database loads.
    virtual void addDocuments() {}

    static const Database& database() { return *Database::instance(); }
    static const Database::Tool* tool(const char* name) { return database().tools().find(name); }
    static const Database::Ability& ability(const char* name) { return *database().abilities().find(name); }
    static const Database::State& stateNamed(const char* name) { return *database().states().find(name); }
    static const Database::Enemy& enemy(const char* name) { return *database().enemies().find(name); }

    // A member of the shell with that full name at the experience, kept by
    // the test.
    Member& shellMember(const char* fullName, int32_t experience = 0)
    {
        members.push_back(std::make_unique<Member>());
        members.back()->setUpFromShell(*database().shells().find(fullName), experience);
        return *members.back();
    }

    // A unit of the battle standing on the cell.
    Unit& partyUnit(int32_t x, int32_t y, const char* fullName = "剣士アルト")
    {
        Unit* unit = new Unit(&shellMember(fullName), battle.get());
        battle->units.add(unit);
        unit->x = x;
        unit->y = y;
        return *unit;
    }

    Unit& enemyUnit(int32_t x, int32_t y, const char* name = "鼠")
    {
        Member* member = battle->enemyMembers.addNew();
        member->setUpFromEnemy(enemy(name), 20, 1.0f);
        Unit* unit = new Unit(member, battle.get());
        battle->units.add(unit);
        unit->x = x;
        unit->y = y;
        return *unit;
    }

    // Reseeds the game random generator with the first seed whose sequence
    // satisfies the test, which reads it from a generator of its own in the
    // order the code under test draws.
    template <typename Test>
    static void reseedSoThat(Test test)
    {
        // Neighbouring seeds start alike: spread them over the whole range.
        for (uint32_t i = 1; i < 100000; ++i) {
            const int32_t seed = static_cast<int32_t>((i * 0x9e3779b1u) & 0x7fffffffu);
            Tarvik::Random mirror = Tarvik::Random::create(seed);
            if (test(mirror)) {
                GameRandom::destroy();
                GameRandom::createSeeded(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed gives the sequence";
    }

    std::unique_ptr<PlayState> state;
    std::unique_ptr<Battle> battle;
    std::vector<std::unique_ptr<Member>> members;
};
