#pragma once

#include "BattleFixture.h"

#include "battle/BattleEvent.h"
#include "battle/BattlePhases.h"
#include "database/variables/VariableStore.h"
#include "flow/play/Party.h"
#include "foundation/Nml/Document.h"

#include <string>

// Whole fights over the small database: a party from the play state, the
// encounter script that ends a fight when a side has fallen, and the
// events of a battle command made from a document.
class BattleFrameTest : public BattleTest {
protected:
    // Ending the fight is the scripts' task; here the tests do it. The
    // script must still be able to end one.
    static constexpr const char* kEncounterScript = "if{ 0; over{ result 1; } }";

    // A rat that leaves money and always one sword, never a helmet.
    static constexpr const char* kRichRat =
        "enemy{ name 宝鼠; level 1,100; score 30; drop 木の剣,100; drop 兜,0;"
        " status{ HP 100; 腕力 20; 敏捷 10; 体力 10; 知力 5; 精神 5; } defense{ } }"
        // One whose helmet drops on a roll below 30.
        "enemy{ name 小判鼠; level 1,100; score 5; drop 兜,30; status{ HP 50; } defense{ } }"
        // One that strikes at range every turn.
        "enemy{ name 弓鼠; level 1,100; status{ HP 100; 腕力 20; } defense{ } number 1; ability 遠撃; }";

    void addDocuments() override
    {
        FakeDocuments::set(Battle::kEncounterScript, kEncounterScript);
        FakeDocuments::set("src/picture/scene/野原.txt", "");
        FakeDocuments::set("src/data/enemy.txt", (std::string(kEnemies) + kRichRat).c_str());
        FakeDocuments::set("src/picture/unit/list.txt", (std::string(kUnitPictures) + " 宝鼠 figure,200; 小判鼠 figure,200; 弓鼠 figure,200;").c_str());
        FakeDocuments::set("src/data/map/head.txt", (std::string(kHead) + " int battleResult; int escapeCount;").c_str());
    }

    // A member of the party on the cell, in the next free slot.
    void join(const char* fullName, int32_t row, int32_t column)
    {
        Party& party = state->party();
        party.addMember(fullName);
        for (int32_t i = 0; i < Party::kSlotCount; ++i) {
            Party::Slot* slot = const_cast<Party::Slot*>(&party.slot(i));
            if (slot->member && slot->member->fullName() == fullName) {
                slot->row = row;
                slot->column = column;
            }
        }
    }

    void SetUp() override
    {
        BattleTest::SetUp();
        battle.reset();
    }

    int32_t& integer(const char* name) { return state->variables().integer(name); }

    // A fight of the play state's party; the events' conditions are
    // compiled from the texts, the last one persistent when asked.
    Battle& fight(int32_t situation = 0, std::vector<std::string> conditions = {}, bool lastPersistent = false)
    {
        events.setSize(static_cast<int32_t>(conditions.size()));
        for (int32_t i = 0; i < events.count(); ++i) {
            BattleEvent& event = *events.element(i);
            event.condition.compile(conditions[i].c_str(), '\0');
            event.persistent = lastPersistent && i + 1 == events.count();
        }
        battle = std::make_unique<Battle>(state.get(), "野原", events.count() > 0 ? sharedEvents : nullptr, situation);
        return *battle;
    }

    Unit& enemyInFight(int32_t row, int32_t column, const char* name = "鼠")
    {
        return *battle->createEnemy(enemy(name), row, column, 1.0f);
    }

    // Updates until the predicate holds; false after the limit.
    template <typename Until>
    bool runUntil(Until until, int32_t limit = 5000)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (until()) {
                return true;
            }
            finished = battle->update() != 0;
            if (finished) {
                return until();
            }
        }
        return false;
    }

    static BattleEvents newEvents()
    {
        BattleEvents made;
        made.reset(new Array2D<BattleEvent>());
        return made;
    }

    // Shared with the fights, as a battle command shares its own.
    BattleEvents sharedEvents = newEvents();
    Array2D<BattleEvent>& events = *sharedEvents.get();
    bool finished = false;
};
