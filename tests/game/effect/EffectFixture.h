/*
 * Sets up a battle over in-memory documents, so that effect code can be tested frame by frame
 * without files on disk. Abilities, pictures and sounds are registered through addDocuments; a
 * test then places units, builds actions on them and hands those to a cast or a module. The two
 * probe classes stand in for a real script and a real module and record how they were driven.
 * Actions belong to the fixture and point at units of the battle, which fixes the order of the
 * teardown.
 */
#pragma once

#include "BattleFixture.h"

#include "battle/BattleAction.h"
#include "effect/Cast.h"
#include "effect/Module.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Camera.h"

#include <algorithm>
#include <functional>
#include <string>
#include <memory>
#include <vector>

// A battle whose database holds the effects' pictures and sounds, an
// ability of every effect kind, and casts and modules that a test scripts.
class EffectTest : public BattleTest {
protected:
    // The rows share range and power and differ in a single key, so a different outcome comes from
    // that key. The last two leave effect out and set announce or animation instead.
    static constexpr const char* kEffectAbilities = R"(
ability{ name 技撃; range 遠; effect normal; power{ constance 10; random 0; } attack{ } }
ability{ name 術撃; range 遠; effect magic; power{ constance 10; random 0; } attack{ } }
ability{ name 符撃; range 遠; effect spellCard; power{ constance 10; random 0; } attack{ } }
ability{ name 警告; range 遠; effect caution; power{ constance 10; random 0; } attack{ } }
ability{ name 無撃; range 遠; effect none; power{ constance 10; random 0; } attack{ } }
ability{ name 黙撃; range 遠; announce 0; power{ constance 10; random 0; } attack{ } }
ability{ name 消撃; range 遠; animation none; power{ constance 10; random 0; } attack{ } }
)";
    // An ability for every skill animation with a script of its own; 息継ぎ
    // acts on its user alone.
    static constexpr const char* kCastAbilities = R"(
ability{ name 息継ぎ; type 補助; range 自; animation ＳＰ回復; power{ constance 10; random 0; } attack{ } }
ability{ name 蹴り; range 遠; animation キック; power{ constance 10; random 0; } attack{ } }
ability{ name 刃; range 遠; animation ブレード; power{ constance 10; random 0; } attack{ } }
ability{ name 針撃; range 遠; animation 針; power{ constance 10; random 0; } attack{ } }
ability{ name 針列; range 遠; area 列; animation 針; power{ constance 10; random 0; } attack{ } }
ability{ name 光線; range 遠; animation レーザー; power{ constance 10; random 0; } attack{ } }
ability{ name 空蹴り; range 遠; area 無; animation キック; power{ constance 10; random 0; } attack{ } }
ability{ name 空刃; range 遠; area 無; animation ブレード; power{ constance 10; random 0; } attack{ } }
ability{ name 空光線; range 遠; area 無; animation レーザー; power{ constance 10; random 0; } attack{ } }
)";
    static constexpr const char* kMain = "model{ name main; }";

    // A cast whose script the test gives; it notes the frames it ran on.
    class ProbeCast : public Effect::Cast {
    public:
        // May stay empty: step then just notes the frame.
        std::function<void(ProbeCast&)> script;
        std::vector<int32_t> framesRun;

    protected:
        // The frame is noted before the script runs, so a script that looks at framesRun finds its
        // own frame as the last entry.
        void step() override
        {
            framesRun.push_back(frame);
            if (script) {
                script(*this);
            }
        }
    };

    // Answers its codes in turn, the last one for ever, and counts its calls.
    class ProbeModule : public Effect::Module::Module {
    public:
        // Needs at least one code, because step takes size() - 1 as the last index it may reach.
        explicit ProbeModule(std::vector<int32_t> codes) : codes(std::move(codes)) {}
        int32_t step() override
        {
            // With codes 0, 0, 2 the calls answer 0, 0, 2, 2 and so on: the index stops at 2 while
            // calls goes on counting.
            const size_t at = std::min(static_cast<size_t>(calls), codes.size() - 1);
            ++calls;
            return codes[at];
        }

        std::vector<int32_t> codes;
        int32_t calls = 0;
    };

    void addDocuments() override
    {
        // The lists share one path, so they are joined into one text. The std::string at the front
        // is what lets + join the literals after it.
        FakeDocuments::set("src/data/ability.txt",
                           (std::string(kAbilities) + kActionAbilities + kEffectAbilities + kCastAbilities).c_str());
        FakeDocuments::set("src/picture/battle/技.txt", kMain);
        FakeDocuments::set("src/picture/battle/術.txt", kMain);
        FakeDocuments::set("src/picture/battle/スペル.txt", kMain);
        FakeDocuments::set("src/picture/battle/caution.txt", kMain);
        FakeDocuments::set("src/picture/animation/common/hit.txt", kMain);
        FakeDocuments::set("src/picture/animation/common/hitparticle.txt", "model{ name a; } model{ name b; }");
        FakeDocuments::set("src/picture/animation/common/土煙.txt", kMain);
        FakeDocuments::set("src/sound/戦闘.txt", "スペル発動 spell;");
        // The member's value is read at this moment, so a test class that wants other sounds has
        // to set soundList before addDocuments runs.
        FakeDocuments::set("src/sound/list.txt", soundList);
        // The casts' own pictures and banks; the beam and the flash end.
        FakeDocuments::set("src/picture/animation/SP回復.txt", "model{ name main; delay 30; }");
        FakeDocuments::set("src/picture/animation/針.txt", "model{ name needle; }");
        FakeDocuments::set("src/picture/animation/レーザー.txt",
                           "model{ name beam; delay 20; } model{ name charge; delay 16; }");
        FakeDocuments::set("src/picture/animation/animation/フラッシュ.txt", "animation{ name main; time 8; }");
        FakeDocuments::set("src/picture/animation/bank/斬る.txt", "model{ name main; delay 12; }");
        FakeDocuments::set("src/picture/animation/bank/小爆発.txt", "model{ name piece; delay 20; }");
    }

    void TearDown() override
    {
        // The actions refer to units of the battle, so they are destroyed while the base fixture's
        // state still stands.
        actions.clear();
        BattleTest::TearDown();
    }

    // On its cell, facing the other side, its world position current.
    static void stand(Unit& unit)
    {
        unit.pose();
        unit.instance->updateWorld();
    }

    // The action of the ability by the actor at the cell, kept by the test.
    BattleAction& act(Unit& actor, const char* abilityName, int32_t side, int32_t x, int32_t y)
    {
        // Each action lives in its own allocation, so a reference returned earlier stays valid
        // when the vector grows.
        actions.push_back(std::make_unique<BattleAction>(actor, ability(abilityName), -2, side, x, y, abilityName,
                                                         false, false));
        return *actions.back();
    }

    // The caller owns the returned cast. It borrows the action, the actor and the battle, so the
    // action has to outlive it.
    static ProbeCast* probe(BattleAction& action)
    {
        ProbeCast* cast = new ProbeCast();
        cast->action = &action;
        cast->caster = action.actor;
        cast->battle = action.actor->battle;
        return cast;
    }

    int32_t liveInstances() const
    {
        // Counts over the whole pool, whoever made the instances, so a test compares a count from
        // before with one from after rather than with a fixed number.
        int32_t n = 0;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            n += battle->pool.instance(i).isAlive() ? 1 : 0;
        }
        return n;
    }

    static Picture::Camera& camera() { return Picture::Manager::instance()->camera(); }

    // Adjacent literals join into one string; the space that opens each further piece keeps the
    // entries apart.
    const char* soundList = "folder se; 鳴り{ hit hit; swing swing; }"
                            " ＳＰ回復{ up up; } キック{ hit hit; } ブレード{ cut cut; }"
                            " 針{ main needle; burst burst; } レーザー{ beam beam; charge charge; }";
    std::vector<std::unique_ptr<BattleAction>> actions;
};
