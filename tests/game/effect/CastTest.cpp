/*
 * Checks the behaviour that casts share whatever their animation: how update() combines the script
 * with the modules, how the start module, the lead-in and the camera's focus work, where the
 * geometry helpers point, and which cast a name gives. Many tests use a ProbeCast, whose script
 * the test supplies, and ProbeModules, which answer the codes they are given, so that a code
 * returned by update() can be traced to its cause. Tests that compare positions call stand() on
 * the units first. The sound fixtures add the thread and file managers and the resource cache,
 * which are created and destroyed in a fixed order.
 */
#include "EffectFixture.h"

#include "effect/Dummy.h"
#include "effect/StartModules.h"

#include "foundation/files/ResourceCache.h"
#include "interface/sound/SoundEffect.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <string>
#include <typeinfo>

using Tarvik::Math::Vector3;

namespace {

class CastTest : public EffectTest {
protected:
    // The party's unit and two enemies standing, and the unit's 列 aimed
    // at column 1, which takes both.
    ProbeCast* rowAttack()
    {
        Unit& actor = partyUnit(0, 0);
        Unit& a = enemyUnit(0, 1);
        Unit& b = enemyUnit(1, 0);
        for (Unit* unit : {&actor, &a, &b}) {
            stand(*unit);
        }
        ProbeCast* cast = probe(act(actor, "薙ぎ", 1, 0, 1));
        // The order counts too: the geometry test takes a and b back out of targets by index.
        EXPECT_EQ(cast->action->targets, (std::vector<Unit*>{&a, &b}));
        // The cast passes to the caller, and the tests that use it hold it in a unique_ptr.
        return cast;
    }
};

// A failure is reported at the line in here, so it names the component but not the call that led
// to it.
void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CastTest, ADoneCastReportsResultsShownWhileAModuleIsBusy)
{
    Unit& actor = partyUnit(0, 0);
    // Nothing reads this enemy; it is there so that the action aimed at side 1, cell 0, 0 has
    // somebody to hit.
    enemyUnit(0, 0);
    std::unique_ptr<ProbeCast> cast(probe(act(actor, "黙撃", 1, 0, 0)));
    cast->script = [](ProbeCast& c) { c.state = Effect::Cast::kDone; };
    auto* running = new ProbeModule({1});
    auto* busy = new ProbeModule({0, 0, 2});
    cast->addModule(running);
    EXPECT_EQ(cast->addModule(busy), busy);

    // The list answers its lowest code; a module that finished is no longer
    // stepped, and the script not once the cast is done.
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < 4; ++i) {
        codes.push_back(cast->update());
    }
    // Updates 1 and 2 have module codes 1 and 0: the 0 holds the cast back, so it reports 1
    // although its state is done. In update 3 busy answers 2 and the lowest code is 1, which no
    // longer holds the cast, so it reports 2. In update 4 only running is stepped, with the same
    // outcome.
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(busy->calls, 3);
    EXPECT_FALSE(busy->active);
    EXPECT_EQ(running->calls, 4);
    // The script ran for frame 0 alone, since it set the state to done there, while the frame
    // counter went on to 4 with the modules.
    EXPECT_EQ(cast->framesRun, (std::vector<int32_t>{0}));
    EXPECT_EQ(cast->frame, 4);
}

TEST_F(CastTest, ADelayedModuleHoldsTheCastForItsDelayUnstepped)
{
    Unit& actor = partyUnit(0, 0);
    enemyUnit(0, 0);
    std::unique_ptr<ProbeCast> cast(probe(act(actor, "黙撃", 1, 0, 0)));
    cast->script = [](ProbeCast& c) { c.state = Effect::Cast::kDone; };
    auto* delayed = new ProbeModule({2});
    // addModule() returns the module it was given, so the delay can be set in the same statement.
    // With a delay of 3, updates 1 to 3 leave the module alone and report 1; update 4 makes its
    // first call, whose code 2 lets the cast end.
    cast->addModule(delayed)->delay = 3;
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cast->update(), 1) << i;
        EXPECT_EQ(delayed->calls, 0) << i;
    }
    EXPECT_EQ(cast->update(), 2);
    EXPECT_EQ(delayed->calls, 1);
    // Only inactive modules left: nothing holds the cast.
    EXPECT_EQ(cast->update(), 2);
    EXPECT_EQ(delayed->calls, 1);
}

TEST_F(CastTest, ThePlainCastShowsTheResultsAtFrame16AndIsDoneAt60)
{
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    stand(actor);
    stand(foe);
    std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(act(actor, "殴り", 1, 0, 0)));
    ASSERT_NE(dynamic_cast<Effect::Dummy*>(cast.get()), nullptr);
    EXPECT_EQ(cast->caster, &actor);
    EXPECT_EQ(cast->battle, battle.get());

    for (int32_t frame = 0; frame < 60; ++frame) {
        // Showing the results at frame 16 does not change the code: the 60 updates for frames 0 to
        // 59 answer 0, and the next one answers 2. A caller waiting for a 1 from this cast would
        // not see it.
        EXPECT_EQ(cast->update(), 0) << frame;
        EXPECT_EQ(foe.messages.count() > 0, frame >= 16) << frame;
        if (frame == 0) {
            Vector3 between = actor.position();
            between += foe.position();
            between *= 0.5f;
            expectNear(cast->focusPoint, between);
        }
    }
    EXPECT_EQ(cast->update(), 2);
}

TEST_F(CastTest, OnlyTheNameNoneMakesNoCast)
{
    EXPECT_EQ(Effect::createCast("none"), nullptr);
    // The static_cast gives the three elements one type; with a bare nullptr among the literals
    // the type of the list could not be deduced. Case counts, so NONE gives a plain cast like the
    // empty and the null name.
    for (const char* name : {"NONE", "", static_cast<const char*>(nullptr)}) {
        std::unique_ptr<Effect::Cast> cast(Effect::createCast(name));
        EXPECT_NE(dynamic_cast<Effect::Dummy*>(cast.get()), nullptr) << (name ? name : "null");
    }
    Unit& actor = partyUnit(0, 0);
    enemyUnit(0, 0);
    // create() passes the null on, so its callers have to be ready for an action that has no cast.
    EXPECT_EQ(Effect::Cast::create(act(actor, "消撃", 1, 0, 0)), nullptr);
}

TEST_F(CastTest, TheStartModuleFollowsTheEffectKindAndThePlaceInTheBatch)
{
    struct Case {
        const char* ability;
        int32_t index;
        const std::type_info* module; // null: none
        int32_t busyCalls;
        int32_t spawned;
    };
    // The Action and MagicStart modules come only at index 0, the first place in the batch. Spell
    // and Caution come at the later indexes tried as well. An ability without a start module has a
    // null type and zero counts.
    const Case cases[] = {
        {"技撃", 0, &typeid(Effect::Module::Action), 16, 1},
        {"技撃", 1, nullptr, 0, 0},
        {"術撃", 0, &typeid(Effect::Module::MagicStart), 16, 1},
        {"術撃", 2, nullptr, 0, 0},
        {"符撃", 0, &typeid(Effect::Module::Spell), 60, 1},
        {"符撃", 1, &typeid(Effect::Module::Spell), 60, 1},
        // The caution picture, then the spell's.
        {"警告", 0, &typeid(Effect::Module::Caution), 60, 2},
        {"警告", 3, &typeid(Effect::Module::Caution), 60, 2},
        {"無撃", 0, nullptr, 0, 0},
    };
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    stand(actor);
    stand(foe);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ability) + " " + std::to_string(c.index));
        std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(act(actor, c.ability, 1, 0, 0)));
        ASSERT_NE(cast, nullptr);
        cast->createStartModule(c.index);
        if (!c.module) {
            EXPECT_EQ(cast->startModule, nullptr);
            // Without a module the step answers 1, the same code as a module that has finished, so
            // a caller that waits for 1 can go on at once.
            EXPECT_EQ(cast->stepStartModule(), 1);
            continue;
        }
        ASSERT_NE(cast->startModule, nullptr);
        EXPECT_EQ(typeid(*cast->startModule), *c.module);
        // All it shows comes on the first call; then it only counts.
        const int32_t before = liveInstances();
        // With busyCalls 16, calls 1 to 16 answer 0 and calls 17 to 19 answer 1. The three extra
        // calls show that a finished module can be stepped again without spawning more.
        for (int32_t call = 1; call <= c.busyCalls + 3; ++call) {
            EXPECT_EQ(cast->stepStartModule(), call <= c.busyCalls ? 0 : 1) << call;
            EXPECT_EQ(liveInstances(), before + c.spawned) << call;
        }
        EXPECT_NE(cast->startModule, nullptr);
    }
}

TEST_F(CastTest, TheLeadInTurnsTheCameraToTheCastersSide)
{
    Unit& member = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    for (Unit* caster : {&member, &foe}) {
        std::unique_ptr<ProbeCast> cast(probe(act(*caster, "黙撃", 1 - caster->side, 0, 0)));
        cast->leadIn();
        // The camera is not updated here, so the goals are compared and not the current values.
        // The two azimuths lie 15 to either side of -90, mirrored by the caster's side; the other
        // goals are the same for both sides.
        EXPECT_FLOAT_EQ(camera().azimuth.target(), caster->side == 0 ? -75.0f : -105.0f);
        EXPECT_FLOAT_EQ(camera().elevation.target(), 15.0f);
        EXPECT_FLOAT_EQ(camera().fieldOfViewScale.target(), 1.3f);
        EXPECT_FLOAT_EQ(camera().target.x.target(), 0.0f);
        EXPECT_FLOAT_EQ(camera().target.y.target(), 0.0f);
        EXPECT_FLOAT_EQ(camera().target.z.target(), 32.0f);
    }
}

TEST_F(CastTest, TheFirstUpdateAnnouncesTheActionUnlessTheAbilityIsSilent)
{
    Unit& actor = partyUnit(0, 0);
    enemyUnit(0, 0);
    std::unique_ptr<ProbeCast> loud(probe(act(actor, "殴り", 1, 0, 0)));
    loud->update();
    EXPECT_EQ(battle->notices.count(), 1);
    loud->update();
    EXPECT_EQ(battle->notices.count(), 1);
    std::unique_ptr<ProbeCast> silent(probe(act(actor, "黙撃", 1, 0, 0)));
    silent->update();
    // The notice of the first cast still counts, so a silent cast leaves the number at 1 and does
    // not bring it to 0.
    EXPECT_EQ(battle->notices.count(), 1);
}

TEST_F(CastTest, BeforeAnyFocusIsSetTheCameraLooksAtTheFieldsCentre)
{
    Unit& actor = partyUnit(0, 0);
    enemyUnit(0, 0);
    std::unique_ptr<ProbeCast> cast(probe(act(actor, "黙撃", 1, 0, 0)));
    expectNear(cast->focusPoint, Vector3(0.0f, 0.0f, 32.0f));
    EXPECT_EQ(cast->focusInstance, nullptr);
    // The camera's focus eases from the origin toward it.
    cast->update();
    // A single update may move the focus only part of the way, which is why its height is checked
    // as a range, above 0 and at most 32.
    camera().update(0);
    Vector3 focus;
    camera().focusPoint(focus);
    EXPECT_FLOAT_EQ(focus.x, 0.0f);
    EXPECT_FLOAT_EQ(focus.y, 0.0f);
    EXPECT_GT(focus.z, 0.0f);
    EXPECT_LE(focus.z, 32.0f);
    EXPECT_FLOAT_EQ(camera().fieldOfViewScale.target(), 1.3f);
}

TEST_F(CastTest, TheGeometryMeasuresFromTheCasterToTheTargetsCentre)
{
    std::unique_ptr<ProbeCast> row(rowAttack());
    Unit& actor = *row->caster;
    Unit& a = *row->action->targets[0];
    Unit& b = *row->action->targets[1];
    Vector3 centre = a.position();
    centre += b.position();
    centre *= 0.5f;
    Vector3 out;
    row->targetCentre(out);
    expectNear(out, centre);
    Vector3 ahead = centre;
    ahead -= actor.position();
    ahead.normalize();
    row->direction(out);
    expectNear(out, ahead);
    Vector3 right;
    // ahead has to be normalized by now, or the side vector would carry its length. Looking along
    // x, (1, 0, 0) crossed with the upward (0, 0, 1) gives (0, -1, 0), which is the caster's
    // right.
    right.setCross(ahead, Vector3(0.0f, 0.0f, 1.0f));
    row->sideVector(out);
    expectNear(out, right);
    Vector3 near = centre;
    // The arguments of pointNearTargets() are the way to the right, the way up and the way back
    // toward the caster. For a centre of (100, 0, 0) seen along x, 4, 8 and 16 give (84, -4, 8).
    near.madd(ahead, -16.0f);
    near.madd(right, 4.0f);
    near.z += 8.0f;
    row->pointNearTargets(out, 4.0f, 8.0f, 16.0f);
    expectNear(out, near);
    row->focusTargets();
    // With several targets the focus is a fixed point and the instance is null; with a single
    // target, below, it is that target's instance.
    EXPECT_EQ(row->focusInstance, nullptr);
    expectNear(row->focusPoint, centre);

    std::unique_ptr<ProbeCast> single(probe(act(actor, "殴り", 1, 1, 0)));
    single->focusTargets();
    EXPECT_EQ(single->focusInstance, b.instance);
    EXPECT_EQ(single->firstTarget(), &b);

    // An empty area: its cell stands for the targets.
    std::unique_ptr<ProbeCast> empty(probe(act(actor, "空振り", 1, 2, 4)));
    EXPECT_EQ(empty->firstTarget(), nullptr);
    empty->targetCentre(out);
    expectNear(out, empty->action->targetPoint);
    expectNear(empty->firstTargetPosition(), empty->action->targetPoint);
    // Called only to see that they return: with no targets there is no unit whose position or
    // instance they could use.
    empty->hitParticles(16);
    empty->hitMarks();
}

TEST_F(CastTest, ACasterThatIsItsOwnTargetKeepsItsFacing)
{
    Unit& actor = partyUnit(0, 0);
    stand(actor);
    std::unique_ptr<ProbeCast> self(probe(act(actor, "自撃", 0, 0, 0)));
    ASSERT_EQ(self->action->targets.size(), 1u);
    // The vector from the caster to itself has no length and cannot be normalized into a
    // direction, so the expected one is the model's local x axis turned into the world.
    Vector3 facing = actor.instance->localDirectionToWorld(Vector3(1.0f, 0.0f, 0.0f));
    facing.normalize();
    Vector3 out;
    self->direction(out);
    expectNear(out, facing);
    // Without a model it faces along x.
    Picture::Instance* instance = actor.instance;
    // Taken away for one call only and put back before the check, so that nothing later in the
    // test meets a unit without its instance.
    actor.instance = nullptr;
    self->direction(out);
    actor.instance = instance;
    expectNear(out, Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(CastTest, TheHitsSpawnAtEveryTarget)
{
    std::unique_ptr<ProbeCast> row(rowAttack());
    int32_t before = liveInstances();
    row->hitParticles(16);
    // The argument is the number for each target, so two targets and 16 give 32 more instances.
    // The marks below come one to a target.
    EXPECT_EQ(liveInstances(), before + 2 * 16);
    before = liveInstances();
    row->hitMarks();
    EXPECT_EQ(liveInstances(), before + 2);
}

// The sounds of the casts, with the resource cache that hands out their
// waves.
class CastSoundTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // Threads come first, then files, then the cache that loads through them; TearDown() takes
        // them down in the reverse order.
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        // The waves named here are not on disk.
        Tarvik::FileIO::Manager::setLoadFailureFatal(false);
        ResourceCache::create();
    }

    void TearDown() override
    {
        ResourceCache::destroy();
        // The waves load on the file layer's worker: failures stay quiet
        // until it has stopped.
        Tarvik::FileIO::Manager::destroy();
        // The setting is static and outlives the fixture, so it is put back for the tests that
        // follow in the same process.
        Tarvik::FileIO::Manager::setLoadFailureFatal(true);
        Tarvik::Threading::Manager::destroy();
        EffectTest::TearDown();
    }

    // True as soon as the cache has an entry under the path. It does not tell whether the data
    // arrived, which suits waves that are not on disk.
    static bool waveLoaded(const char* path) { return ResourceCache::instance()->waves().find(path) != nullptr; }
};

TEST_F(CastSoundTest, TheAnimationsListGivesItsSoundsFromTheFolder)
{
    {
        std::unique_ptr<Effect::Cast> cast(Effect::createCast("鳴り"));
        ASSERT_EQ(cast->sounds.count(), 2);
        EXPECT_STREQ(cast->sounds.at(1)->name().text(), "swing");
        EXPECT_TRUE(waveLoaded("se/hit.wav"));
        EXPECT_TRUE(waveLoaded("se/swing.wav"));
        EXPECT_EQ(cast->findSound("swing"), cast->sounds.at(1));

        // What the list lacks is skipped, and said.
        testing::internal::CaptureStderr();
        // With two sounds the valid indexes are 0 and 1, so 2 is the first one past the end. The
        // capture has to begin before these calls, since the messages are read back from stderr.
        cast->playSound(2);
        cast->playSound("roar");
        EXPECT_EQ(cast->findSound("roar"), nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Effect : the cast's sounds have no sound 2"), std::string::npos) << log;
        EXPECT_NE(log.find("Effect : the cast's sounds have no \"roar\""), std::string::npos) << log;
    }
    // A name that brings no sounds still gives a cast, with an empty list to index into.
    std::unique_ptr<Effect::Cast> unlisted(Effect::createCast("無音"));
    EXPECT_EQ(unlisted->sounds.count(), 0);
}

class CastSoundWithoutFolderTest : public CastSoundTest {
protected:
    // Set in the constructor, which gtest runs before SetUp(), so the list is already replaced
    // when the fixture is set up.
    CastSoundWithoutFolderTest() { soundList = "鳴り{ hit hit; }"; }
};

TEST_F(CastSoundWithoutFolderTest, AListWithoutFolderNamesItsFilesAlone)
{
    std::unique_ptr<Effect::Cast> cast(Effect::createCast("鳴り"));
    ASSERT_EQ(cast->sounds.count(), 1);
    EXPECT_TRUE(waveLoaded("hit.wav"));
}

} // namespace
