/*
 * Drives the movement and beam modules one step() at a time and checks where the unit or instance
 * stands after a call. A step answers 0 while the module is at work and 2 once it is over, and
 * several tests step once more to see that the end holds. Modules work on instances in the
 * battle's pool, whose slots are used again, so some tests hand a slot to a new instance under a
 * running module. The pool advances only where a test updates it.
 */
#include "EffectFixture.h"

#include "effect/Bring.h"
#include "effect/EffectPictures.h"
#include "effect/Line.h"
#include "effect/Move.h"

#include <cstring>
#include <string>

using Tarvik::Math::Vector3;

namespace {

class ModuleTest : public EffectTest {
protected:
    void addDocuments() override
    {
        EffectTest::addDocuments();
        FakeDocuments::set("src/picture/animation/common/土煙.txt", kMain);
        FakeDocuments::set("src/picture/animation/beam.txt", kMain);
    }

    // Models are compared by address, so the argument must be the very model the instances were
    // made from. The && binds tighter than the ?:, so a slot adds 1 only if both conditions hold.
    int32_t countOf(const Picture::Model* model) const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            const Picture::Instance& instance = battle->pool.instance(i);
            n += instance.isAlive() && instance.model() == model ? 1 : 0;
        }
        return n;
    }

    // A member and a foe on their cells for a beam from the one to the
    // other, with the beam's picture.
    Unit& beamFrom()
    {
        // Also sets beamTo and loads beam, so a test calls this before it reads either. Both units
        // are stood first, because a beam is laid between their positions.
        Unit& actor = partyUnit(1, 2);
        beamTo = &enemyUnit(0, 0);
        stand(actor);
        stand(*beamTo);
        beam.load("src/picture/animation/beam.txt");
        return actor;
    }

    Unit* beamTo = nullptr;
    // Held by the fixture and not by beamFrom, so the models outlive that call and the instances
    // that point to them stay usable.
    Picture::Container beam;

    // The slot of the instance given to a new instance.
    Picture::Instance* reuse(Picture::Instance& instance)
    {
        // The index is read before the release, while the instance still holds the slot. The
        // newcomer is alive at the same address, so a module that checked just the pointer would
        // take it for its own.
        const int32_t slot = instance.index();
        instance.release();
        Picture::Instance* next = battle->pool.create(nullptr, slot);
        EXPECT_EQ(next, &instance);
        return next;
    }
};

// The tolerance applies to each axis on its own, not to the distance between the points.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A walk of duration n answers 0 on n calls and stands on the cell after the nth; call n + 1
// answers 2 and moves nothing.
TEST_F(ModuleTest, TheWalkHomeEndsOnItsCellInAScrambleRaisingDustOnlyOnEvenFramesNearTheGround)
{
    struct Case {
        float height;
        int32_t duration;
        // The frames with a puff of dust.
        std::vector<int32_t> dust;
    };
    // With a lift the feet are off the ground but on the last frame; a lift
    // of 6 over 32 frames holds them 1.4 up on the 2nd and the 30th.
    const Case cases[] = {{0.0f, 6, {2, 4, 6}}, {64.0f, 8, {8}}, {6.0f, 32, {32}}};
    // The lift follows a parabola: 4 * 6 * 2/32 * 30/32 is about 1.4. Calls 2 and 30 are the
    // lowest even ones in the air, so if they raise no dust, the higher ones between them should
    // not either.
    Unit& unit = enemyUnit(1, 2);
    stand(unit);
    const Picture::Model* dust = Effect::battleModel("土煙", "main");
    ASSERT_NE(dust, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Vector3 away = unit.cellPosition();
        away += Vector3(40.0f, -24.0f, 0.0f);
        unit.moveTo(away);
        // The walk before this one left the unit in its scramble, so the stand is played again;
        // otherwise the check on the first call would see the old scramble.
        unit.playStand();
        // The pool is not updated in this test, so puffs of earlier cases are still there and each
        // case counts from its own start.
        const int32_t before = countOf(dust);
        Effect::Module::Move walk(unit, c.height, c.duration);
        std::vector<int32_t> dustFrames;
        for (int32_t call = 1; call <= c.duration; ++call) {
            const int32_t puffs = countOf(dust);
            EXPECT_EQ(walk.step(), 0) << call;
            if (countOf(dust) > puffs) {
                dustFrames.push_back(call);
            }
            // Compares two truths, so it fails both when the scramble comes early and when it is
            // missing on the last call.
            EXPECT_EQ(std::strcmp(unit.instance->model()->name.text(), "scramble") == 0, call == c.duration)
                << call;
            if (call == c.duration / 2 && c.height != 0.0f) {
                EXPECT_NEAR(unit.bottomPoint().z, unit.cellPosition().z + c.height, 1e-3f);
            }
        }
        expectNear(unit.bottomPoint(), unit.cellPosition());
        EXPECT_EQ(dustFrames, c.dust);
        EXPECT_EQ(countOf(dust), before + static_cast<int32_t>(c.dust.size()));
        EXPECT_EQ(walk.step(), 2);
        expectNear(unit.bottomPoint(), unit.cellPosition());
    }
}

TEST_F(ModuleTest, AWalkToAMovingTargetEndsAtItsFinalStandOffPoint)
{
    // The foe steps aside by 6 before each of the ten calls, 60 in all, so a walk that fixed its
    // goal at the start would end well off the mark.
    Unit& actor = partyUnit(1, 2);
    Unit& foe = enemyUnit(1, 2);
    stand(actor);
    stand(foe);
    const Vector3 start = actor.bottomPoint();
    Effect::Module::Move walk(actor, foe, 20.0f, 10, 0.5f);
    for (int32_t call = 1; call <= 10; ++call) {
        Vector3 sidestep = foe.bottomPoint();
        sidestep += Vector3(0.0f, 6.0f, 0.0f);
        foe.moveTo(sidestep);
        foe.instance->updateWorld();
        EXPECT_EQ(walk.step(), 0) << call;
    }
    // A quarter of the two sizes short of the target's feet, on the side it
    // came from.
    Vector3 back = start;
    // The side is taken from the walk's first position to the foe's last one, and the stand-off is
    // (256 + 200) / 4 = 114 along it.
    back -= foe.bottomPoint();
    back.normalize();
    Vector3 standOff = foe.bottomPoint();
    standOff.madd(back, (256.0f + 200.0f) / 4.0f);
    expectNear(actor.bottomPoint(), standOff, 1e-2f);
    EXPECT_EQ(walk.step(), 2);
}

TEST_F(ModuleTest, AWalkStartingOnItsTargetsFeetEndsThere)
{
    Unit& actor = partyUnit(1, 2);
    Unit& foe = enemyUnit(1, 2);
    stand(foe);
    // Start and goal coincide, so there is no direction to stand off in; the walk has to end on
    // the feet themselves instead of dividing by a zero length.
    actor.moveTo(foe.bottomPoint());
    actor.instance->updateWorld();
    Effect::Module::Move walk(actor, foe, 0.0f, 4, 0.5f);
    for (int32_t call = 1; call <= 4; ++call) {
        EXPECT_EQ(walk.step(), 0) << call;
    }
    expectNear(actor.bottomPoint(), foe.bottomPoint());
    EXPECT_EQ(walk.step(), 2);
}

TEST_F(ModuleTest, BringCarriesAnInstanceInAnArcOnDurationPlusOneFrames)
{
    Picture::Instance& needle = *battle->pool.create(nullptr, 0);
    needle.position.setValueXYZ(10.0f, 20.0f, 30.0f);
    const Vector3 end(50.0f, -20.0f, 30.0f);
    // Duration 4 gives five positions, at 0, 1/4, 2/4, 3/4 and 4/4 of the way. At 2/4, x is 30, y
    // is 0 and z is 30 + 8 = 38.
    Effect::Module::Bring bring(needle, 4, end, 8.0f);
    std::vector<Vector3> path;
    for (int32_t call = 1; call <= 5; ++call) {
        EXPECT_EQ(bring.step(), 0) << call;
        Vector3 at;
        needle.position.value(at);
        path.push_back(at);
    }
    EXPECT_EQ(bring.step(), 2);
    expectNear(path[0], Vector3(10.0f, 20.0f, 30.0f));
    // Halfway, lifted by the height.
    expectNear(path[2], Vector3(30.0f, 0.0f, 38.0f));
    expectNear(path[4], end);
}

TEST_F(ModuleTest, BringEndsAtOnceWhenItsSlotHoldsAnotherInstance)
{
    Picture::Instance& needle = *battle->pool.create(nullptr, 0);
    // A duration of 24 keeps the natural end far off, so the 2 on the second call can come only
    // from the changed slot. needle still names that slot, so reading it shows that the newcomer
    // was not moved.
    Effect::Module::Bring bring(needle, 24, Vector3(50.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(bring.step(), 0);
    reuse(needle)->position.setValueXYZ(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(bring.step(), 2);
    Vector3 at;
    needle.position.value(at);
    expectNear(at, Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(ModuleTest, TheLineStretchesFromUnitToUnitUntilItsBeamIsGone)
{
    Unit& actor = beamFrom();
    Unit& foe = *beamTo;
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released);
        Effect::Module::Line line(beam.model(0), actor, foe);
        ASSERT_NE(line.instance, nullptr);
        EXPECT_EQ(line.instance->model(), beam.model(0));
        for (int32_t call = 0; call < 3; ++call) {
            EXPECT_EQ(line.step(), 0);
        }
        Vector3 at;
        line.instance->position.value(at);
        expectNear(at, actor.position());
        Vector3 span = foe.position();
        span -= actor.position();
        EXPECT_FLOAT_EQ(line.instance->scale.x.value(), 1.0f);
        EXPECT_FLOAT_EQ(line.instance->scale.y.value(), 1.0f);
        // Only z is scaled, by the distance over 256: units 512 apart would give 2, with the
        // beam's thickness unchanged.
        EXPECT_NEAR(line.instance->scale.z.value(), span.length() / 256.0f, 1e-4f);
        // Its length runs along its own z, toward the to-unit.
        line.instance->updateWorld();
        Vector3 along = line.instance->localDirectionToWorld(Vector3(0.0f, 0.0f, 1.0f));
        along.normalize();
        span.normalize();
        EXPECT_NEAR(along.dot(span), 1.0f, 1e-4f);
        if (released) {
            line.instance->release();
        } else {
            reuse(*line.instance);
        }
        EXPECT_EQ(line.step(), 2);
    }
    // No beam to wait for.
    const int32_t before = liveInstances();
    // A null model creates no instance, so the pool's count stays and the first step is already
    // the end.
    Effect::Module::Line none(nullptr, actor, foe);
    EXPECT_EQ(liveInstances(), before);
    EXPECT_EQ(none.step(), 2);
}

// A beam whose model never ends is cut after the frame limit, so that its
// cast can end.
TEST_F(ModuleTest, ABeamThatNeverEndsIsCutAfterItsFrameLimit)
{
    Unit& actor = beamFrom();
    Unit& foe = *beamTo;
    // Guards the premise: if this model ended by itself, the limit would not be what stops the
    // beam.
    ASSERT_EQ(beam.model(0)->isFinished(100000.0f), 0);
    Effect::Module::Line line(beam.model(0), actor, foe);
    // Copied now, so the check after the cut does not depend on what the line's own field holds by
    // then.
    Picture::Instance* instance = line.instance;
    for (int32_t call = 1; call <= Effect::Module::Line::kFrameLimit; ++call) {
        ASSERT_EQ(line.step(), 0) << call;
        battle->pool.update(0);
    }
    // Capture starts after the loop, so the log holds only what the cutting step writes.
    testing::internal::CaptureStderr();
    EXPECT_EQ(line.step(), 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("its model never ends"), std::string::npos) << log;
    EXPECT_FALSE(instance->isAlive());
    EXPECT_EQ(line.step(), 2);
}

} // namespace
