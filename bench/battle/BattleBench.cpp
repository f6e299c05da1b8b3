// One action resolved against a full enemy side of 15 units: the area found
// on the target map, the attack merged, and each result computed with its
// hit roll, damage formula, factors and state rolls. The reference is the
// bare formula over the same 15 targets' values with the same draws, with
// no map, no lists and no unit lookups. Prints the action's cost as a share
// of a 16.7 ms frame and its ratio to the reference.

#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/Unit.h"
#include "database/AbilityTable.h"
#include "database/Database.h"
#include "database/EnemyTable.h"
#include "database/ShellTable.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/TextSource.h"
#include "foundation/text/String.h"
#include "member/Member.h"
#include "picture/random/GameRandom.h"

#include "support/TimeReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>


namespace {

// In nanoseconds, the unit the reporter's times are in, so the two divide directly: an action of
// 167000 ns prints as 1.0000% of a frame.
constexpr double kFrameNs = 16.7e6;

const std::map<std::string, std::string>& documents()
{
    // Built on the first call and kept for the whole run. The keys must match the paths the
    // loaders ask for exactly.
    static const std::map<std::string, std::string> texts = {
        // Every state the battle's rules ask for by ID.
        {"src/data/state.txt", "state{ name 毒; ID 101; timer 3; vanish 40; overWrite 2; harm; }\n"
                               "state{ name 痺れ; ID 102; timer 1; vanish 60; harm; }\n"
                               "state{ name 錯乱; ID 103; harm; } state{ name 術冴え; ID 104; }\n"
                               "state{ name 目眩まし; ID 105; harm; } state{ name 衰弱; ID 106; harm; }\n"
                               "state{ name 守り; ID 107; overWrite 1; } state{ name 幻影; ID 201; }\n"
                               "state{ name 受け身; ID 202; } state{ name 反射膜; ID 203; }\n"
                               "state{ name 再起; ID 204; overWrite 2; } state{ name 無敵; ID 205; }\n"
                               "state{ name 過負荷; ID 206; } state{ name 連唱; ID 301; }\n"
                               "state{ name 極意; ID 302; }\n"},
        // A spell over the whole enemy side: a status multiplier, a random
        // part, an element, a factor and two states to roll.
        {"src/data/ability.txt", "ability{ name 術,雷雨; range 遠; area 陣; accuracy 95;\n"
                                 "\tpower{ status Magic,140; constance 10; random 20; pierce 10; }\n"
                                 "\tattack{ factor 術,魔法; element 天; addition{ name 痺れ; accuracy 30; }\n"
                                 "\t\taddition{ name 毒; accuracy 50; } } }\n"},
        {"src/data/shell.txt",
         "shell{ name マリカ; fullName 術師マリカ;\n"
         "\tstatus{ status{ HP 600; SP 200; EP 100; 腕力 30; 敏捷 60; 体力 40; 知力 90; 精神 80; } }\n"
         "\tstartingStatus{ status{ HP 40; SP 20; EP 20; 腕力 6; 敏捷 8; 体力 6; 知力 14; 精神 10; } } }\n"},
        {"src/data/enemy.txt", "enemy{ name 鼠; level 1,100; protector 4;\n"
                               "\tstatus{ HP 100; 腕力 20; 敏捷 10; 体力 10; 知力 5; 精神 5; }\n"
                               "\tdefense{ element{ 天 10; } factor{ 魔法 20; } } }\n"},
        // Made in a battle, a fighter must have a picture, though none is drawn.
        {"src/picture/unit/list.txt", "マリカ figure,240; 鼠 figure,200;"},
        {"src/data/map/list.txt", ""},
    };
    return texts;
}

// Answers the loaders from memory. A path that is not in documents() still returns true with an
// empty text of size 0, so a table this bench does not need loads as an empty document instead of
// a failed read.
bool serveDocuments(const char* path, String& text, int32_t& size)
{
    const auto found = documents().find(path);
    const std::string& body = found == documents().end() ? std::string() : found->second;
    size = static_cast<int32_t>(body.size());
    // One byte more than the reported size, for the terminating null.
    text.reset(size + 1);
    text.assign(body.c_str());
    return true;
}

// The text source has to be set before the tables are created, because they read their documents
// through it. Units can be made only after that, since the shell, the enemy and the spell are all
// looked up in the database.
struct World {
    World()
    {
        Nml::setTextSource(serveDocuments);
        // A fixed seed starts every run of the program from the same sequence of draws.
        GameRandom::createSeeded(7);
        TermTable::create();
        Database::create();
        battle = std::make_unique<Battle>(nullptr);
        // The lookup goes by the shell's fullName, not by its name マリカ.
        hero.setUpFromShell(*Database::instance()->shells().find("術師マリカ"), 200000);
        actor = new Unit(&hero, battle.get());
        battle->units.add(actor);
        actor->x = 0;
        actor->y = 2;
        const Database::Enemy& rat = *Database::instance()->enemies().find("鼠");
        for (int32_t i = 0; i < Battle::kMaxEnemies; ++i) {
            Member* member = battle->enemyMembers.addNew();
            member->setUpFromEnemy(rat, 30, 1.0f);
            Unit* unit = new Unit(member, battle.get());
            battle->units.add(unit);
            // Fills columns of five, so that no two enemies share a cell: i = 7 stands at x 1, y
            // 2, and the last, i = 14, at x 2, y 4.
            unit->x = i / 5;
            unit->y = i % 5;
        }
        battle->refreshUnits();
        spell = Database::instance()->abilities().find("雷雨");
        // The constructor resolves the whole action, so the results can be counted at once. Fewer
        // than 15 would make the timed action cheaper than the reference it is compared with,
        // hence the abort.
        BattleAction probe(*actor, *spell, -2, 1, 0, 2, "雷雨", false, false);
        if (probe.results.count() != Battle::kMaxEnemies) {
            std::fprintf(stderr, "the spell reaches %d targets, not 15\n", probe.results.count());
            std::abort();
        }
    }

    std::unique_ptr<Battle> battle;
    Member hero;
    Unit* actor;
    const Database::Ability* spell;
};

// Both benchmarks share this one world and its random generator. Each calls it before its timing
// loop, so the set-up done by whichever runs first is not timed.
World& world()
{
    static World w;
    return w;
}

void BM_ResolveActionOn15(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        BattleAction action(*w.actor, *w.spell, -2, 1, 0, 2, "雷雨", false, false);
        benchmark::DoNotOptimize(action.results.count());
    }
    // An item is a whole action, not a target, in both benchmarks.
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ResolveActionOn15);

// The same arithmetic and draws over values copied out beforehand.
void BM_BareFormulaReference(benchmark::State& state)
{
    World& w = world();
    struct Target {
        int32_t hp, protector, element, resist;
        float pass;
    };
    // Filled before the timing loop, so the reference pays for no list walk. The side test leaves
    // out the acting unit.
    std::vector<Target> targets;
    for (List<Unit>::Iterator i(w.battle->units); !i.atEnd(); i.next()) {
        const Unit& unit = *i.current();
        if (unit.side == 1) {
            // The constant 0.8 matches a cut of 20 percent, the enemy's defense factor for 魔法.
            targets.push_back({unit.hp, unit.battleValues.Protector, unit.defense.elements.sky, unit.battleValues.Resist,
                               0.8f});
        }
    }
    const BattleValues& values = w.actor->battleValues;
    GameRandom& random = *GameRandom::instance();
    for (auto _ : state) {
        int32_t total = 0;
        for (const Target& t : targets) {
            // Draws up to and including 95, the spell's accuracy, hit. A miss skips the target's
            // remaining draws as well.
            if (random.getInt(100) > 95) {
                continue;
            }
            // Spreads the result by up to a fifth either way, as the spell's random 20: a draw of
            // 0.3 gives 1.1.
            const float e = random.getFloat(0.4f) - 0.2f + 1.0f;
            const int32_t a = values.Weapon;
            // Equals a while Attack is at least a, and falls below it otherwise: a = 20 with
            // Attack 12 gives (20 + 36) / 4 = 14.
            const float wv = static_cast<float>(a + 3 * std::min(a, values.Attack)) / 4.0f;
            const float F = static_cast<float>(values.Magic + 10) + static_cast<float>(a) * 0.1f;
            // No element defense gives 1, and the enemy's 10 gives 50 / 60, about 0.83.
            const float N = 50.0f / (static_cast<float>(t.element) + 50.0f);
            const float K = static_cast<float>(t.protector);
            // Grows with the square of K: 4 takes off 0.24, 60 takes off 54.
            const float D = 0.9f * (K / 60.0f * K);
            const float X = (F * 14.0f * e * N - D) * wv / 2.0f;
            // The constant part is cut to a whole number first: e = 1.15 gives 11. It is also the
            // least a hit yields before the pass factor, since an X of zero or less is not added.
            int32_t amount = static_cast<int32_t>(10.0f * e);
            if (X > 0.0f) {
                amount = static_cast<int32_t>(static_cast<float>(amount) + X);
            }
            // Cut toward zero a second time: 11 * 0.8 = 8.8 becomes 8.
            amount = static_cast<int32_t>(static_cast<float>(amount) * t.pass);
            // One pass for each of the spell's two states. Both use 40, the mean of their
            // accuracies 30 and 50.
            for (int32_t s = 0; s < 2; ++s) {
                if (random.getInt(100) < 40) {
                    // Certain when Charisma is at least the target's resist, and one half when
                    // resist is 10 higher. The clamp keeps the divisor at 10 or more.
                    const float p = 10.0f / static_cast<float>(std::max(t.resist - values.Charisma, 0) + 10);
                    // Adds 1 for a state that takes hold, which keeps the draw and the comparison
                    // from being optimized away.
                    total += random.getFloat(1.0f) < p;
                }
            }
            total += amount;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_BareFormulaReference);

class FrameReporter : public TimeReporter {
public:
    // Runs once all benchmarks are done. The names passed to ns() must stay equal to the
    // registered function names, or the summary finds no times.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double action = ns("BM_ResolveActionOn15");
        const double reference = ns("BM_BareFormulaReference");
        // Without two positive times there is no ratio to print, and the reference is its divisor.
        if (action <= 0.0 || reference <= 0.0) {
            return;
        }
        std::printf("one action on 15 targets: %10.1f ns, %.4f%% of a 16.7 ms frame\n", action,
                    action / kFrameNs * 100.0);
        std::printf("bare formula reference:   %10.1f ns, %.4f%% of a 16.7 ms frame\n", reference,
                    reference / kFrameNs * 100.0);
        std::printf("ratio: %.2f x the bare formula\n", action / reference);
    }
};

} // namespace

// Initialize must come first, as it takes the library's own flags out of argv. The world is not
// built here but by the first benchmark that runs.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
