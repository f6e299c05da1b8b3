/*
 * Tests how a unit holds battle states: which ones stay on it, which automatic ability they answer
 * an action with, and which icon they draw. The fixture adds its own states and abilities to the
 * shared texts, then gives the icons models whose batch counts are distinct powers of two. A test
 * that looks at icons sets the unit's states, calls update to queue the draws, and turns the
 * number of queued draws back into icon names. That works only while the queues are emptied
 * between two looks.
 */
#include "BattleFixture.h"

#include "battle/BattleAction.h"
#include "database/Ability.h"

#include <string>

namespace {

// The position here is the icon's bit in the draw count and also the order in which drawnIcons
// lists the names, so expected lists must follow it: 反動 before 毒.
constexpr const char* kIconNames[] = {"チャージ", "反動", "ケルノム", "麻痺", "暗闇",
                                      "毒",       "発狂", "呪い",     "ザフィル", "ポルカネ"};

// States with a reserved ID that last (no instant effects), the automatic
// abilities that states answer with, and state icons that tell each other
// apart by their number of draws.
class StateRulesTest : public BattleTest {
protected:
    void addDocuments() override
    {
        // The timed states come after kStates, so a state there with the same ID stands earlier in
        // the table.
        FakeDocuments::set("src/data/state.txt", (std::string(kStates) + R"(
state{ name 時限即死; ID 8; timer 2; }
state{ name 時限気力; ID 1; timer 1; }
)")
                                                     .c_str());
        const std::string abilities = std::string(kAbilities) + kActionAbilities + kBasicCommands + R"(
ability{ name 分身; type 補助; range 自; active 0; power{ } attack{ }
	auto{ accuracy 100; parry 100; target 全; type 反撃; } }
ability{ name ポルカネ; type 補助; range 自; active 0; power{ } attack{ }
	auto{ accuracy 100; parry 0; target 全; type 反撃; } }
ability{ name 副作用; type 補助; range 自; active 0; power{ } attack{ }
	auto{ accuracy 100; parry 0; target 全; type 反撃; } }
)";
        FakeDocuments::set("src/data/ability.txt", abilities.c_str());
    }

    void SetUp() override
    {
        BattleTest::SetUp();
        // Icon i draws 2^i batches.
        for (int32_t i = 0; i < 10; ++i) {
            // The ten models add up to 1023 batches, so each set of icons has a sum of its own.
            std::string model = "model{ name main; ";
            for (int32_t n = 0; n < (1 << i); ++n) {
                model += "batch{ type octahedron; size 16,16,24; } ";
            }
            model += "}";
            FakeDocuments::set((std::string("src/picture/battle/") + kIconNames[i] + ".txt").c_str(), model.c_str());
        }
    }

    static int32_t queuedDraws()
    {
        int32_t count = 0;
        for (int32_t layer = 0; layer < 4; ++layer) {
            count += Picture::Manager::instance()->queues().queue(layer).count();
        }
        // Without emptying the queues the next count would include this one: 毒 (32) followed by 麻痺
        // (8) would read as both.
        Picture::Manager::instance()->queues().flushAll();
        return count;
    }

    // The words whose icons were drawn, read from the draw count.
    static std::vector<std::string> drawnIcons(int32_t draws)
    {
        std::vector<std::string> words;
        for (int32_t i = 0; i < 10; ++i) {
            // A count of 34 is 2 + 32, so 反動 and 毒. This holds only if an icon is drawn once at
            // most: 反動 drawn twice would read as ケルノム.
            if (draws & (1 << i)) {
                words.push_back(kIconNames[i]);
            }
        }
        return words;
    }
};

TEST_F(StateRulesTest, AReservedIdWithATimerIsAStateNotAnInstantEffect)
{
    Unit& unit = partyUnit(0, 0);
    const int32_t hp = unit.hp;
    // From 0, an instant recovery of SP would show at once.
    unit.sp = 0;
    unit.applyEffect(stateNamed("時限即死"), 1);
    unit.applyEffect(stateNamed("時限気力"), 50);
    EXPECT_EQ(unit.hp, hp);
    EXPECT_EQ(unit.sp, 0);
    // Levels are looked up by record index, which tells two states with the same ID apart.
    const int32_t deadly = database().states().indexOfRecord(&stateNamed("時限即死"));
    const int32_t spirit = database().states().indexOfRecord(&stateNamed("時限気力"));
    EXPECT_EQ(unit.states.levelAt(deadly), 1);
    EXPECT_EQ(unit.states.levelAt(spirit), 50);
    // The first state of the ID, without a timer, still acts at once.
    unit.applyEffect(stateNamed("気力回復"), 50);
    EXPECT_EQ(unit.sp, 15);
}

TEST_F(StateRulesTest, StatesAnswerAnActionWithTheirAutomaticAbilityTheFirstHeldWinning)
{
    struct Held {
        const char* state;
        int32_t level;
    };
    struct Case {
        std::vector<Held> held;
        std::vector<std::string> answers;
    };
    // 過負荷 answers from level 3 on. Where two states are held only one answer comes, and a higher
    // level does not win it: 過負荷 at 5 yields to 反射膜 at 2.
    const Case cases[] = {
        {{{"幻影", 1}}, {"分身"}},
        {{{"反射膜", 1}}, {"ポルカネ"}},
        {{{"過負荷", 2}}, {}},
        {{{"過負荷", 3}}, {"副作用"}},
        {{{"反射膜", 1}, {"幻影", 1}}, {"分身"}},
        {{{"過負荷", 5}, {"反射膜", 2}}, {"ポルカネ"}},
        {{{"過負荷", 4}, {"受け身", 1}}, {"パリィ"}},
    };
    for (const Case& c : cases) {
        battle->units.clear();
        Unit& hero = partyUnit(0, 0);
        Unit& rat = enemyUnit(0, 0);
        std::string held;
        for (const Held& h : c.held) {
            rat.states.apply(stateNamed(h.state), h.level);
            held += std::string(h.state) + std::to_string(h.level) + " ";
        }
        List<BattleAction> actions;
        // The hero's blow is the action to be answered. It stays at index 0, so the answers are
        // read from index 1.
        actions.add(new BattleAction(hero, ability("殴り"), -2, 1, 0, 0, "殴り", false, false));
        rat.collectAutomatics(actions);
        std::vector<std::string> answers;
        for (int32_t i = 1; i < actions.count(); ++i) {
            answers.push_back(actions.get(i)->name.text());
            // Each answer is the rat's own support, aimed at itself.
            EXPECT_EQ(actions.get(i)->actor, &rat) << held;
            EXPECT_EQ(actions.get(i)->targets, std::vector<Unit*>{&rat}) << held;
        }
        EXPECT_EQ(answers, c.answers) << held;
    }
}

TEST_F(StateRulesTest, EachStateShowsItsOwnIcon)
{
    struct Case {
        const char* state;
        std::vector<std::string> icons;
    };
    const Case cases[] = {
        {"毒", {"毒"}},           {"痺れ", {"麻痺"}},     {"錯乱", {"発狂"}},     {"術冴え", {"ケルノム"}},
        {"目眩まし", {"暗闇"}},   {"衰弱", {"呪い"}},     {"無敵", {"ザフィル"}}, {"反射膜", {"ポルカネ"}},
        {"守り", {}},             {"再起", {}},           {"極意", {}},
    };
    Unit& unit = partyUnit(0, 0);
    unit.pose();
    for (const Case& c : cases) {
        // States left from the case before would add their icons to this count.
        unit.states.clear();
        unit.states.apply(stateNamed(c.state), 1);
        unit.update();
        EXPECT_EQ(drawnIcons(queuedDraws()), c.icons) << c.state;
    }

    // The waits of the unit itself, with a state beside them.
    unit.states.clear();
    unit.states.apply(stateNamed("毒"), 1);
    unit.recoilTurns = 1;
    unit.update();
    EXPECT_EQ(drawnIcons(queuedDraws()), (std::vector<std::string>{"反動", "毒"}));
    // With the recoil gone the count is 1 + 32 = 33, チャージ and 毒.
    unit.recoilTurns = 0;
    unit.reserved.addNew()->ability = &ability("斬り");
    unit.chargeTurns = 2;
    unit.update();
    EXPECT_EQ(drawnIcons(queuedDraws()), (std::vector<std::string>{"チャージ", "毒"}));
}

} // namespace
