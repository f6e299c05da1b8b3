/*
 * Runs battles frame by frame and checks the order of a turn's parts: recoil and charge counted in
 * the command phase, an escape taken once the commands are in, scripts and phases held by defeat
 * animations, events started before the fallen leave, results held until a batch's casts are done.
 * The battle builds its own phases; the tests recognise the current one by a dynamic cast and step
 * on until a condition holds. Commands are given by calling reserve() directly, and TimedCast
 * replaces the real casts where exact frames matter.
 */
#include "BattleFrameFixture.h"

#include "battle/BattleAction.h"
#include "battle/BattleEndings.h"
#include "battle/CommandMenu.h"
#include "effect/Cast.h"
#include "script/ScriptHost.h"

namespace {

// A cast that shows its results and ends at frames of the test's choosing.
class TimedCast : public Effect::Cast {
public:
    TimedCast(BattleAction& made, int32_t shown, int32_t done) : shownAt(shown), doneAt(done)
    {
        // The test builds the cast itself, so its links to the action, the battle and the caster
        // are set by hand.
        action = &made;
        battle = made.battle;
        caster = made.actor;
    }

    int32_t shownAt, doneAt;

protected:
    void step() override
    {
        // The end is tested first: a cast whose doneAt is not later than its shownAt would go
        // straight to kDone without passing through kResultsShown.
        if (frame >= doneAt) {
            state = kDone;
        } else if (frame >= shownAt) {
            state = kResultsShown;
        }
    }
};

// The game the expressions read: the test's play state.
class HostSequence : public ScriptHost::Sequence {
public:
    explicit HostSequence(PlayState& game) : state(&game) {}
    ScriptHost::PlayState* playState() override { return &state->scriptHost(); }
    int32_t count() const override { return 0; }
    void requestTitle() override {}

    // Not owned: the play state must outlive this object.
    PlayState* state;
};

// The frame and the turn as the battle runs them, its phases built by the
// battle itself.
class TurnOrderRules : public BattleFrameTest {
protected:
    void addDocuments() override
    {
        BattleFrameTest::addDocuments();
        // All abilities go into one document, so the extra one is appended to the shared texts
        // instead of being set by itself.
        const std::string abilities = std::string(kAbilities) + kActionAbilities + kBasicCommands + R"(
ability{ name 反動撃ち; range 遠; recoil 1; power{ constance 1; random 0; } attack{ } }
)";
        FakeDocuments::set("src/data/ability.txt", abilities.c_str());
    }

    // Runs whole frames until the battle's turn counter reaches the turn or
    // the predicate holds; false after the limit.
    template <typename Until>
    bool runFrames(Until until, int32_t limit = 20000)
    {
        return runUntil(until, limit);
    }

    // Null when the first phase is of another kind or is itself null, so the result serves both as
    // the test for the phase and as the access to it.
    Battle::Command* command() const { return dynamic_cast<Battle::Command*>(battle->phases.first()); }
    Battle::Cast* castPhase() const { return dynamic_cast<Battle::Cast*>(battle->phases.first()); }
};

TEST_F(TurnOrderRules, TheCommandPhaseLowersRecoilBeforeItAsksAndChargesAfterTheReservations)
{
    join("剣士アルト", 0, 1);
    fight();
    enemyInFight(0, 1);
    Unit& alto = *battle->units.first();
    // 反動撃ち recoils for one turn: chosen in turn 0, Alto is not asked in turn
    // 1 and asked again in turn 2.
    alto.reserve(3, ability("反動撃ち"), 1, 0, 1);
    std::vector<int32_t> menusByTurn;
    for (int32_t turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(runFrames([&] { return command() && battle->turn == turn; })) << turn;
        menusByTurn.push_back(command()->menus.count());
        // Nobody in this test answers a menu, so the first two turns have to pass without one: in
        // turn 0 the reservation is already there, in turn 1 the recoil keeps Alto from being
        // asked.
        if (turn < 2) {
            ASSERT_EQ(command()->menus.count(), 0) << turn;
        }
    }
    EXPECT_EQ(menusByTurn, (std::vector<int32_t>{0, 0, 1}));
}

TEST_F(TurnOrderRules, AChargeOfTwoChosenInTheCommandPhaseFiresTwoTurnsLaterAndAtOnceUnderState302)
{
    struct Case {
        bool master;
        int32_t firedIn;
        std::vector<int32_t> chargeAfterCommand;
    };
    // The reservation starts at a charge of 3, one more than the ability's two turns, and each
    // command phase takes one off: 2, 1, 0, and the shot fires in turn 2. Under 極意 the charge is 0
    // from the start, does not sink below it, and the shot fires in turn 0.
    const Case cases[] = {
        {false, 2, {2, 1, 0}},
        {true, 0, {0}},
    };
    for (const Case& c : cases) {
        // The old battle goes before the play state it was started under is replaced, and each
        // case begins again in turn 0.
        battle.reset();
        state = std::make_unique<PlayState>();
        join("剣士アルト", 0, 1);
        fight();
        enemyInFight(0, 1);
        Unit& alto = *battle->units.first();
        if (c.master) {
            alto.states.apply(stateNamed("極意"), 1);
        }
        // The player's choice, made while the phase leads in.
        ASSERT_TRUE(runFrames([&] { return command() != nullptr; }));
        ASSERT_EQ(command()->menus.count(), 1);
        command()->menus.clear();
        // Weapon slot 3, aimed at side 1, row 0, column 1, the cell where the enemy stands.
        alto.reserve(3, ability("溜め撃ち"), 1, 0, 1);
        std::vector<int32_t> firedIn;
        std::vector<int32_t> chargeAfterCommand;
        bool inCommand = true;
        // The condition doubles as a recorder. It notes the charge once for each command phase,
        // when that phase is first seen gone, and the turn in which Alto's cast appears. A turn
        // above 3 ends the search if nothing fires, and the comparison below then fails on the
        // empty list.
        ASSERT_TRUE(runFrames([&] {
            if (inCommand && !command()) {
                chargeAfterCommand.push_back(alto.chargeTurns);
            }
            inCommand = command() != nullptr;
            Battle::Cast* cast = castPhase();
            // The phase can be seen before it has actions or casts, so both lists are tested
            // before first() is used; the actor is compared so that another unit's batch does not
            // count.
            if (cast && cast->actions.count() > 0 && cast->actions.first()->actor == &alto && cast->casts.count() > 0) {
                firedIn.push_back(battle->turn);
            }
            return !firedIn.empty() || battle->turn > 3;
        })) << c.master;
        EXPECT_EQ(firedIn, (std::vector<int32_t>{c.firedIn})) << c.master;
        EXPECT_EQ(chargeAfterCommand, c.chargeAfterCommand) << c.master;
    }
}

TEST_F(TurnOrderRules, AReservedEscapeEndsTheFightWhenTheCommandsAreIn)
{
    join("剣士アルト", 0, 1);
    integer("energy") = 100;
    fight();
    enemyInFight(0, 1);
    Unit& alto = *battle->units.first();
    alto.reserve(3, ability("逃げる"), 0, 0, 1);
    // Two waits are needed: the absence of a command phase could already hold before the phase has
    // begun.
    ASSERT_TRUE(runFrames([&] { return command() != nullptr; }));
    ASSERT_TRUE(runFrames([&] { return command() == nullptr; }));
    EXPECT_NE(dynamic_cast<Battle::Escape*>(battle->ending.get()), nullptr);

    // Any other command leaves the fight going.
    fight();
    enemyInFight(0, 1);
    battle->units.first()->reserve(3, ability("身を守る"), 0, 0, 1);
    ASSERT_TRUE(runFrames([&] { return command() != nullptr; }));
    ASSERT_TRUE(runFrames([&] { return command() == nullptr; }));
    EXPECT_EQ(battle->ending.get(), nullptr);
}

TEST_F(TurnOrderRules, DefeatAnimationsHoldTheEndingTheScriptsAndThePhases)
{
    join("剣士アルト", 0, 1);
    fight();
    Unit& rat = enemyInFight(0, 1);
    // The opening and the first scripts.
    ASSERT_TRUE(runFrames([&] { return battle->prePhases.count() == 0 && battle->running.empty(); }));
    rat.hp = 0;
    battle->removeFallen();
    ASSERT_EQ(battle->defeats.normal.count(), 1);
    // Puts scripts into the running list, so that the checks in the loop show them being held
    // there.
    battle->startEvents();
    ASSERT_FALSE(battle->running.empty());
    Battle::Phase* phase = battle->phases.first();
    ASSERT_NE(phase, nullptr);
    int32_t frames = 0;
    // The checks follow the update, so they also cover the frame in which the animation ends:
    // scripts and phases move again in the next frame at the earliest.
    while (battle->defeats.normal.count() > 0 && frames < 1000) {
        battle->update();
        ++frames;
        EXPECT_FALSE(battle->running.empty()) << frames;
        EXPECT_EQ(battle->phases.first(), phase) << frames;
    }
    EXPECT_EQ(frames, DefeatAnimations::kNormalFrames);

    // An ending waits as well, and runs once they are done.
    Unit& second = enemyInFight(1, 1);
    second.hp = 0;
    battle->removeFallen();
    // The ending is set at once, but its count stays 0 as long as it is not run.
    battle->over(0);
    auto* ending = dynamic_cast<Battle::Break*>(battle->ending.get());
    ASSERT_NE(ending, nullptr);
    for (int32_t i = 0; i < DefeatAnimations::kNormalFrames; ++i) {
        battle->update();
        EXPECT_EQ(ending->count, 0) << i;
    }
    // The limit of 2 frames makes sure that the ending follows the animation directly.
    ASSERT_TRUE(runFrames([&] { return ending->count > 0; }, 2));
}

TEST_F(TurnOrderRules, AnAppliedBlowStartsTheEventsBeforeTheFallenLeave)
{
    join("剣士アルト", 0, 1);
    // Holds only while the rat lies fallen in the list; the play state holds
    // the fight, so that the condition sees it.
    Battle& fought = fight(0, {"live(鼠)<0"});
    Unit& rat = enemyInFight(0, 1);
    // One hit point, so that the single blow fells the rat.
    rat.hp = 1;
    Unit& alto = *fought.units.first();
    alto.reserve(3, ability("殴り"), 1, 0, 1);
    // The play state takes the battle over and the fixture's pointer is null from here on; only
    // the reference fought may be used.
    state->setBattle(battle.release());
    HostSequence game(*state);
    ScriptHost::setSequence(&game);
    for (int32_t i = 0; i < 5000 && fought.units.count() > 1; ++i) {
        fought.update();
    }
    // The sequence is a local object, so the host lets go of it before an assertion can leave the
    // test early.
    ScriptHost::setSequence(nullptr);
    ASSERT_EQ(fought.units.count(), 1);
    ASSERT_FALSE(fought.running.empty());
    EXPECT_EQ(fought.running.front(), &events.element(0)->block);
    // The started event has left its place in the battle's list, while its block is still the one
    // held by the database.
    EXPECT_EQ(fought.events[0], nullptr);
}

TEST_F(TurnOrderRules, ABatchsResultsWaitForEachOfItsCasts)
{
    join("剣士アルト", 0, 1);
    fight();
    Unit& rat = enemyInFight(0, 1);
    Unit& alto = *battle->units.first();
    // The rat answers with its parry: a batch of two actions.
    rat.states.apply(stateNamed("受け身"), 1);
    alto.reserve(3, ability("殴り"), 1, 0, 1);
    ASSERT_TRUE(runFrames([&] { return castPhase() && castPhase()->casts.count() > 0; }));
    Battle::Cast& phase = *castPhase();
    ASSERT_EQ(phase.actions.count(), 2);
    // The casts the phase made are replaced by timed ones for the same two actions, so that the
    // frames are known.
    phase.casts.clear();
    // The raw pointers stay usable to the end of the test, because finished casts move on to
    // battle->finishedCasts instead of being deleted.
    auto* first = new TimedCast(*phase.actions.get(0), 10, 20);
    auto* second = new TimedCast(*phase.actions.get(1), 30, 90);
    phase.casts.add(first);
    phase.casts.add(second);
    ASSERT_EQ(battle->finishedCasts.count(), 0);
    std::vector<int32_t> secondStartedAt;
    int32_t frames = 0;
    while (phase.casts.count() > 0 && frames < 1000) {
        battle->update();
        ++frames;
        // The frame counter has already moved on when it is read here: the first cast shows its
        // results in the step at frame 10 and then stands at 11, while the second, started in the
        // same update, stands at 1.
        if (second->frame == 1 && secondStartedAt.empty()) {
            secondStartedAt.push_back(first->frame);
        }
        // The first cast is done long before the second, yet it is not handed over alone: both
        // move to the finished list in the update that empties the phase's casts.
        if (phase.casts.count() > 0) {
            EXPECT_EQ(battle->finishedCasts.count(), 0) << frames;
        }
        EXPECT_EQ(phase.actions.count(), 2) << frames;
    }
    // The second starts in the frame the first shows its results.
    EXPECT_EQ(secondStartedAt, (std::vector<int32_t>{11}));
    ASSERT_EQ(battle->finishedCasts.count(), 2);
    EXPECT_EQ(battle->finishedCasts.get(0), first);
    EXPECT_EQ(battle->finishedCasts.get(1), second);
    // Done in the step at frame 90 and counted on to 91.
    EXPECT_EQ(second->frame, 91);
    // Then the results, all at once.
    battle->update();
    EXPECT_EQ(phase.actions.count(), 0);
}

TEST_F(TurnOrderRules, AnEscapeDrainsTheFightsLossesOnTopOfItsShare)
{
    // The share of one member is 20 of 1000; the losses cost 2 x (hp / 5 +
    // ep x 40).
    struct Case {
        int32_t hp, ep, energyLeft;
    };
    // The division by 5 drops the remainder: 4 / 5 is 0, so only the share of 20 goes and 980 is
    // left. 123 / 5 is 24, which costs 48 more and leaves 932; with 2 EP the losses cost 2 * (24 +
    // 80) = 208, which leaves 772.
    const Case cases[] = {{4, 0, 980}, {123, 0, 932}, {123, 2, 772}};
    for (const Case& c : cases) {
        battle.reset();
        state = std::make_unique<PlayState>();
        join("剣士アルト", 0, 1);
        fight();
        integer("energy") = 1000;
        battle->cost.hp = c.hp;
        battle->cost.ep = c.ep;
        battle->escape();
        // The ending is stepped by itself, without the battle's frame, until it reports a value
        // other than 0; the update in the loop's condition does all the work.
        for (int32_t i = 0; i < 2000 && battle->ending->update() == 0; ++i) {
        }
        EXPECT_EQ(integer("energy"), c.energyLeft) << c.hp << " " << c.ep;
    }
}

TEST_F(TurnOrderRules, TheLeadInPosesTheUnitsSixteenFramesBeforeItEnds)
{
    join("剣士アルト", 0, 1);
    fight();
    Unit& alto = *battle->units.first();
    Battle::Command command(*battle);
    // A motion other than standing, so that the change made by the lead-in can be seen.
    alto.playDamage();
    ASSERT_STREQ(alto.instance->model()->name.text(), "damage");
    int32_t posedAt = -1;
    for (int32_t i = 0; i < Battle::Command::kLeadIn && posedAt < 0; ++i) {
        command.update();
        if (std::string(alto.instance->model()->name.text()) != "damage") {
            posedAt = i + 1;
        }
    }
    // Updates are counted from 1: the pose comes in the 45th of 60, the sixteenth from the end
    // when that update is counted as well.
    EXPECT_EQ(posedAt, 60 - 15);
    EXPECT_STREQ(alto.instance->model()->name.text(), "stand");
}

} // namespace

