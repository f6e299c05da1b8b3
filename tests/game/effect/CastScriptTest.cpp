/*
 * Runs scripted casts one update at a time and checks the frame in which their results appear and
 * the frame in which the script ends. play() drives a cast, records those two frames and hands
 * each frame to a callback, through which a test looks at the instances that playing() finds in
 * the battle's pool. A cast can move its caster, so tests that run several casts on one actor call
 * stand() on it in between. The last test leaves play() aside and runs two casts through a battle
 * phase, to check how the second follows the first.
 */
#include "EffectFixture.h"

#include "battle/BattlePhases.h"
#include "database/BattlePictures.h"
#include "effect/Blade.h"
#include "effect/ChargeSP.h"
#include "effect/Dummy.h"
#include "effect/Kick.h"
#include "effect/Laser.h"
#include "effect/Needle.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

using Tarvik::Math::Vector3;

namespace {

class CastScriptTest : public EffectTest {
protected:
    // A field stays -1 when play() runs out of frames before that state is reached, so a cast that
    // hangs fails the comparison with its expected frame.
    struct Timeline {
        int32_t resultsShown = -1; // the first frame after which the state is 1
        int32_t done = -1;         // the first frame after which it is 2
    };

    // Updates the cast from its first frame until its script is done (at
    // most 200 frames), calling after each the test's look at that frame,
    // and notes the frames; the first target, when there is one, must carry
    // its results from the frame the cast shows them. Modules may still run
    // after the script is done.
    static Timeline play(Effect::Cast& cast, const std::function<void(int32_t)>& look = nullptr)
    {
        Timeline timeline;
        Unit* target = cast.firstTarget();
        // frame is the index of the update just made, so a resultsShown of 32 means that the 33rd
        // update brought the state to 1.
        for (int32_t frame = 0; frame < 200 && timeline.done < 0; ++frame) {
            cast.update();
            if (look) {
                look(frame);
            }
            // The test is >= so that a cast that jumps straight to kDone in one update still gets
            // a results frame, the same as its done frame.
            if (cast.state >= Effect::Cast::kResultsShown && timeline.resultsShown < 0) {
                timeline.resultsShown = frame;
                if (target) {
                    EXPECT_GT(target->messages.count(), 0) << frame;
                }
            }
            if (cast.state == Effect::Cast::kDone) {
                timeline.done = frame;
            }
        }
        return timeline;
    }

    // A member of the party facing a rat, both on their cells.
    Unit& duel()
    {
        Unit& actor = partyUnit(0, 0);
        Unit& foe = enemyUnit(0, 0);
        stand(actor);
        stand(foe);
        return actor;
    }

    // Rewrites only the results that act() has already put into the action, and is called before
    // the cast is created from it.
    static void missAll(BattleAction& action)
    {
        for (List<ActionResult>::Iterator i(action.results); !i.atEnd(); i.next()) {
            i.current()->kind = ActionResult::kMiss;
        }
    }

    // The instances of the pool that play the model.
    std::vector<Picture::Instance*> playing(const Picture::Model* model) const
    {
        std::vector<Picture::Instance*> out;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            Picture::Instance& instance = battle->pool.instance(i);
            // A null model matches nothing, not even an instance without a model, so a failed
            // lookup gives an empty list. The pool's indexes also cover instances that are no
            // longer alive.
            if (model && instance.isAlive() && instance.model() == model) {
                out.push_back(&instance);
            }
        }
        return out;
    }
};

TEST_F(CastScriptTest, TheFactoryKnowsTheScriptedAnimationsByTheirExactNames)
{
    struct Case {
        const char* name;
        const std::type_info* cast;
    };
    // The first five are the exact names. Each of the other four would pass a looser comparison:
    // half-width letters, a trailing space, the beginning of キック, and 針 doubled. They must fall
    // back to Dummy.
    const Case cases[] = {
        {"ＳＰ回復", &typeid(Effect::ChargeSP)},
        {"キック", &typeid(Effect::Kick)},
        {"ブレード", &typeid(Effect::Blade)},
        {"針", &typeid(Effect::Needle)},
        {"レーザー", &typeid(Effect::Laser)},
        {"SP回復", &typeid(Effect::Dummy)},
        {"ＳＰ回復 ", &typeid(Effect::Dummy)},
        {"キ", &typeid(Effect::Dummy)},
        {"針針", &typeid(Effect::Dummy)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Effect::Cast> cast(Effect::createCast(c.name));
        ASSERT_NE(cast, nullptr) << c.name;
        // typeid of the dereferenced pointer gives the dynamic type, so a class derived from the
        // expected one fails here, where a dynamic_cast would accept it.
        EXPECT_EQ(typeid(*cast), *c.cast) << c.name;
    }
}

TEST_F(CastScriptTest, ChargeSPRaisesFourRingsOverTheCasterAndShowsItsResultsAt32)
{
    Unit& actor = partyUnit(0, 0);
    stand(actor);
    std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(act(actor, "息継ぎ", 0, 0, 0)));
    auto* charge = dynamic_cast<Effect::ChargeSP*>(cast.get());
    ASSERT_NE(charge, nullptr);
    ASSERT_EQ(cast->sounds.count(), 1);

    const Timeline timeline = play(*cast, [&](int32_t frame) {
        if (frame != 0) {
            return;
        }
        // The four start 0, 8, 16 and 24 frames later, where the caster
        // stands.
        std::vector<float> times;
        for (const Picture::Instance* ring : playing(charge->pictures.findModel("main"))) {
            times.push_back(ring->time());
            Vector3 at;
            ring->position.value(at);
            EXPECT_NEAR(at.x, actor.position().x, 1e-3f);
            EXPECT_NEAR(at.y, actor.position().y, 1e-3f);
        }
        // Sorted so that the order of the pool does not matter. A time of -24 belongs to a ring
        // that still has 24 frames to wait. Were no ring found, the checks in the loop would not
        // run, but this comparison would fail.
        std::sort(times.begin(), times.end());
        EXPECT_EQ(times, (std::vector<float>{-24.0f, -16.0f, -8.0f, 0.0f}));
    });
    EXPECT_EQ(timeline.resultsShown, 32);
    EXPECT_EQ(timeline.done, 33);
}

TEST_F(CastScriptTest, EachCastShowsItsResultsAndEndsOnItsFrame)
{
    struct Case {
        const char* ability;
        const std::type_info* cast;
        int32_t resultsShown;
        int32_t done;
        bool nobody;
    };
    const Case cases[] = {
        {"蹴り", &typeid(Effect::Kick), 32, 53, false},
        {"刃", &typeid(Effect::Blade), 32, 49, false},
        {"針撃", &typeid(Effect::Needle), 80, 97, false},
        {"光線", &typeid(Effect::Laser), 64, 97, false},
        // An area with nobody in it: the steps bound to a target are left
        // out, the timeline stays.
        {"空蹴り", &typeid(Effect::Kick), 32, 53, true},
        {"空刃", &typeid(Effect::Blade), 32, 49, true},
        {"空光線", &typeid(Effect::Laser), 64, 97, true},
    };
    Unit& actor = duel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability);
        // Cell 2, 4 is away from the rat at 0, 0, which leaves the action without targets; the
        // next check confirms that before the timeline is compared.
        BattleAction& action = c.nobody ? act(actor, c.ability, 1, 2, 4) : act(actor, c.ability, 1, 0, 0);
        EXPECT_EQ(action.targets.empty(), c.nobody);
        std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(action));
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(typeid(*cast), *c.cast);
        const Timeline timeline = play(*cast);
        EXPECT_EQ(timeline.resultsShown, c.resultsShown);
        EXPECT_EQ(timeline.done, c.done);
        // The modules still running end by themselves, and then so does the
        // cast.
        int32_t code = 1;
        // code starts at a value other than 2 so that the cast is updated at least once. The limit
        // of 60 turns a module that does not end into a failed check instead of an endless loop.
        for (int32_t frame = 0; frame < 60 && code != 2; ++frame) {
            battle->pool.update(0);
            code = cast->update();
        }
        EXPECT_EQ(code, 2);
        stand(actor);
    }
}

TEST_F(CastScriptTest, TheNeedleCastThrowsFifteenNeedlesWhateverItsTargetsAndReleasesThemAt80)
{
    Unit& actor = partyUnit(0, 0);
    for (Unit* unit : {&actor, &enemyUnit(0, 1), &enemyUnit(1, 1)}) {
        stand(*unit);
    }
    for (const char* ability : {"針撃", "針列"}) {
        SCOPED_TRACE(ability);
        std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(act(actor, ability, 1, 0, 1)));
        auto* needle = dynamic_cast<Effect::Needle*>(cast.get());
        ASSERT_NE(needle, nullptr);
        const Picture::Model* model = needle->pictures.model(0);
        // Gets an entry only when the number in flight changes, so frames with the same number
        // collapse into one: 0, then 1 to 15, then 0 again make the 17 entries expected below.
        std::vector<int32_t> thrown;
        play(*cast, [&](int32_t frame) {
            const size_t flying = playing(model).size();
            if (thrown.empty() || static_cast<int32_t>(flying) != thrown.back()) {
                thrown.push_back(static_cast<int32_t>(flying));
            }
            if (frame == 79) {
                EXPECT_EQ(flying, 15u);
            }
            // The table of the test above gives frame 80 for the results of 針撃, so the release and
            // the results fall in the same update.
            if (frame == 80) {
                EXPECT_EQ(flying, 0u);
                EXPECT_TRUE(needle->needles.empty());
            }
        });
        EXPECT_EQ(thrown.size(), 17u) << "none, then one more every second frame, then none";
        stand(actor);
    }
}

TEST_F(CastScriptTest, AKickThatMissedEveryTargetThrowsNoSparks)
{
    Unit& actor = duel();
    const Picture::Model* spark = Database::instance()->battlePictures().find("hitparticle")->modelAt(0);
    for (bool missed : {false, true}) {
        BattleAction& action = act(actor, "蹴り", 1, 0, 0);
        if (missed) {
            missAll(action);
        }
        std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(action));
        // Nothing here steps the pool between the two casts, so sparks of the kick that landed can
        // still be alive when the missed one runs. Only the difference belongs to the current
        // cast.
        const size_t before = playing(spark).size();
        play(*cast, [&](int32_t frame) {
            if (frame == Effect::Kick::kStrikeFrame) {
                EXPECT_EQ(playing(spark).size() - before, missed ? 0u : 8u) << missed;
            }
        });
        stand(actor);
    }
}

TEST_F(CastScriptTest, TheNextCastOfTheBatchStartsInTheFrameTheKickShowsItsResults)
{
    Unit& actor = duel();
    Battle::Cast phase(*battle);
    Effect::Cast* kick = Effect::Cast::create(act(actor, "蹴り", 1, 0, 0));
    Effect::Cast* laser = Effect::Cast::create(act(actor, "光線", 1, 0, 0));
    phase.casts.add(kick);
    phase.casts.add(laser);
    // 40 updates stop short of frame 53, where the kick's script ends. With results at frame 32,
    // the kick's counter reads 33 once that frame has run and the laser's reads 1: its first frame
    // ran in the same update. At the end they read 40 and 8.
    for (int32_t i = 0; i < 40; ++i) {
        phase.update();
        // The kick has run frames 0 .. kick->frame - 1.
        EXPECT_EQ(laser->frame, std::max(0, kick->frame - Effect::Kick::kResultFrame)) << kick->frame;
    }
    // Without this check a kick that did not advance would pass, because the expected frame of the
    // laser would stay at 0 throughout.
    EXPECT_EQ(kick->frame, 40);
}

} // namespace
