/*
 * Exercises the life of pooled instances: how a slot is chosen, counted down, attached, copied and
 * given back, and how world transforms and the point light follow from it. Time passes only
 * through pool updates, so the expected numbers are counts of those calls. Instances are slots
 * that get reused, so a pointer stays valid after a release but may come to mean a new occupant;
 * the serial tells them apart. Pools enter a shared registry, which must be created before the
 * first pool and lets a deleted model reach its instances.
 */
#include "RecordingManager.h"

#include "picture/instance/InstancePool.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

namespace {

using Picture::Instance;
using Picture::InstancePool;
using Picture::Model;
using Tarvik::Math::Vector3;

// Every test starts from an empty registry; the pools it builds leave it
// when they go.
class Instances : public testing::Test {
protected:
    void SetUp() override { InstancePool::createRegistry(); }

    // Runs updates until the instance dies: the update it died in, or 0 when
    // it still lives after that many.
    static int updatesUntilReleased(InstancePool& pool, const Instance& instance, int most)
    {
        for (int n = 1; n <= most; ++n) {
            pool.update(0);
            // Reading the instance after its death is fine: the pool still holds the slot, and
            // nothing is created in between to reuse it.
            if (!instance.isAlive()) {
                return n;
            }
        }
        return 0;
    }
};

// The search goes up from the start slot and then on from slot 0. With 1 to 3 alive and start 2,
// slots 2 and 3 are busy, so it wraps and takes 0.
TEST_F(Instances, CreateTakesTheFirstFreeSlotFromTheStartWrappingOnce)
{
    struct Case {
        std::vector<int> alive;
        int start;
        int taken;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{1, 2}, 1, 3},
        {{1, 2, 3}, 2, 0},
        {{0, 2}, 0, 1},
        {{0, 1, 2, 3}, 3, 3}, // full: the last slot is taken over
        {{0, 1, 2, 3}, 0, 3},
        {{}, 9, 0},           // a start beyond the pool begins at 0
    };
    for (const Case& c : cases) {
        InstancePool pool(4);
        for (int i : c.alive) {
            // Initialising a slot directly brings it to life at a chosen index, which create would
            // not allow.
            pool.instance(i).init(nullptr);
        }
        Instance* created = pool.create(nullptr, c.start);
        EXPECT_EQ(created->index(), c.taken) << "start " << c.start << ", " << c.alive.size() << " alive";
        EXPECT_TRUE(created->isAlive());
        // Only a lower bound is checked, as living slots above the taken one may hold the mark
        // higher.
        EXPECT_GE(pool.highWaterMark(), c.taken);
    }
}

// Two limits can end an instance: its lifetime in updates and the end of its model. A lifetime of
// -1 switches off the first.
TEST_F(Instances, LifetimeCountsUpdatesFromTimeZero)
{
    Model finishing; // hands over to nothing after 60 frames
    finishing.delay = 60.0f;
    struct Case {
        const char* what;
        int lifetime;
        float time;
        float speed;
        Model* model;
        bool freeze;
        int releasedIn; // 0: still alive after 200 updates
    };
    // Updates spent below time 0 do not use up lifetime: from -10 it takes 10 updates to start and
    // 1 to live, so 11. The model's end is measured in the instance's own time, so half speed
    // needs 60 / 0.5 = 120 updates. A frozen instance uses up neither limit.
    const Case cases[] = {
        {"lifetime 1", 1, 0.0f, 1.0f, nullptr, false, 1},
        {"lifetime 1, started late", 1, -10.0f, 1.0f, nullptr, false, 11},
        {"lifetime 3", 3, 0.0f, 1.0f, nullptr, false, 3},
        {"unlimited", -1, 0.0f, 1.0f, nullptr, false, 0},
        {"model ends", -1, 0.0f, 1.0f, &finishing, false, 60},
        {"model at half speed", -1, 0.0f, 0.5f, &finishing, false, 120},
        {"speed 0 never ends its model", -1, 0.0f, 0.0f, &finishing, false, 0},
        {"frozen", 5, 0.0f, 1.0f, &finishing, true, 0},
    };
    // A new pool for each case keeps earlier instances out of the count.
    for (const Case& c : cases) {
        InstancePool pool(2);
        Instance* instance = pool.create(c.model, 0);
        instance->setLifetime(c.lifetime);
        instance->setTime(c.time);
        instance->setSpeed(c.speed);
        if (c.freeze) {
            instance->freeze();
        }
        EXPECT_EQ(updatesUntilReleased(pool, *instance, 200), c.releasedIn) << c.what;
    }
}

// From time -2 the first two updates only bring the time to 0, where the instance becomes shown.
// The third is the first to apply the velocity, so x is 5 and not 15, although all three are
// counted.
TEST_F(Instances, ANotStartedInstanceOnlyAdvancesItsTime)
{
    InstancePool pool(2);
    Instance* instance = pool.create(nullptr, 0);
    instance->setTime(-2.0f);
    instance->position.x.setVelocity(5.0f);
    EXPECT_FALSE(instance->isShown());
    pool.update(0);
    pool.update(0);
    EXPECT_EQ(instance->position.x.value(), 0.0f);
    EXPECT_TRUE(instance->isShown());
    pool.update(0);
    EXPECT_EQ(instance->position.x.value(), 5.0f);
    EXPECT_EQ(instance->updateCount(), 3);
}

// The second argument of attachTo decides a child's fate: true lets it outlive its parent, false
// makes it die too. The release goes down through the dying children, so the follower's own child
// dies as well.
TEST_F(Instances, ReleasingAParentDetachesSurvivorsAndCascadesToTheRest)
{
    InstancePool pool(8);
    Instance* parent = pool.create(nullptr, 0);
    Instance* survivor = pool.create(nullptr, 0);
    Instance* follower = pool.create(nullptr, 0);
    Instance* followersChild = pool.create(nullptr, 0);
    Instance* survivorsChild = pool.create(nullptr, 0);
    Instance* stranger = pool.create(nullptr, 0);
    survivor->attachTo(parent, true, false);
    follower->attachTo(parent, false, false);
    followersChild->attachTo(follower, false, false);
    survivorsChild->attachTo(survivor, false, true);
    // The owner of an attached instance is here its parent; one without a parent is its own owner,
    // as the survivor shows after the release.
    EXPECT_EQ(follower->owner(), parent);

    parent->release();
    EXPECT_FALSE(parent->isAlive());
    EXPECT_FALSE(follower->isAlive());
    EXPECT_FALSE(followersChild->isAlive());
    EXPECT_TRUE(survivor->isAlive());
    EXPECT_EQ(survivor->parent(), nullptr);
    EXPECT_EQ(survivor->owner(), survivor);
    // The survivor keeps its own children: only its link upwards is cut.
    EXPECT_TRUE(survivorsChild->isAlive());
    EXPECT_EQ(survivorsChild->parent(), survivor);
    EXPECT_TRUE(stranger->isAlive());

    // Released twice changes nothing.
    parent->release();
    EXPECT_TRUE(survivor->isAlive());
}

// In a full pool the last slot is taken over, and its occupant must be properly released first.
// Otherwise its children would stay attached to the same address and follow the newcomer.
TEST_F(Instances, AFullPoolReleasesTheLastOccupantAndItsChildrenBeforeReusingTheSlot)
{
    InstancePool pool(4);
    for (int i = 0; i < 4; ++i) {
        pool.create(nullptr, 0);
    }
    Instance& last = pool.instance(3);
    pool.instance(1).attachTo(&last, false, false);
    pool.instance(2).attachTo(&last, true, false);
    // The serial is saved now because the slot is about to be overwritten.
    const int oldSerial = last.serial();

    Instance* created = pool.create(nullptr, 0);
    ASSERT_EQ(created, &last);
    EXPECT_NE(created->serial(), oldSerial);
    // Nothing follows the new occupant as if it were the old one.
    EXPECT_FALSE(pool.instance(1).isAlive());
    EXPECT_TRUE(pool.instance(2).isAlive());
    EXPECT_EQ(pool.instance(2).parent(), nullptr);

    // A clone of the last slot in a full pool stays in place, alive, and
    // likewise loses the children of what it was.
    pool.create(nullptr, 0); // refills slot 1
    pool.instance(1).attachTo(&last, false, false);
    last.position.x.setValue(7.0f);
    // Source and target are the same slot here, so the values must survive the release that comes
    // with the takeover.
    Instance* copy = pool.clone(last);
    ASSERT_EQ(copy, &last);
    EXPECT_TRUE(copy->isAlive());
    EXPECT_EQ(copy->position.x.value(), 7.0f);
    EXPECT_FALSE(pool.instance(1).isAlive());
}

// What a user holds it drives through its pointer: a full pool takes over
// the last slot that nobody holds, and the very last only when all are
// held. Releasing or restarting a slot frees it of its holder; a copy of a
// held instance is nobody's.
TEST_F(Instances, AFullPoolPassesOverHeldInstances)
{
    InstancePool pool(4);
    for (int i = 0; i < 4; ++i) {
        pool.create(nullptr, 0);
    }
    // With 3 and 2 held, the search for a victim goes down from the end and stops at slot 1.
    pool.instance(3).setHeld(true);
    pool.instance(2).setHeld(true);
    EXPECT_EQ(pool.create(nullptr, 0)->index(), 1);
    EXPECT_TRUE(pool.instance(3).isHeld());
    EXPECT_FALSE(pool.instance(1).isHeld());

    // The pool is still full, so the copy again lands in slot 1, the last one not held, and the
    // source in slot 3 is untouched.
    Instance* copy = pool.clone(pool.instance(3));
    EXPECT_EQ(copy->index(), 1);
    EXPECT_FALSE(copy->isHeld());

    // Now all four are held, so holding no longer protects and the choice falls back to slot 3,
    // whose new occupant starts without a holder.
    pool.instance(0).setHeld(true);
    pool.instance(1).setHeld(true);
    EXPECT_EQ(pool.create(nullptr, 0)->index(), 3) << "all held: the last slot";
    EXPECT_FALSE(pool.instance(3).isHeld());
    pool.instance(2).release();
    EXPECT_FALSE(pool.instance(2).isHeld());
}

// One counter serves all pools, and both create and clone advance it by one. A release takes no
// number, so the instance made after it continues from the clone's serial.
TEST_F(Instances, SerialsAreConsecutiveAcrossPoolsAndClones)
{
    InstancePool first(4);
    Instance* a = first.create(nullptr, 0);
    InstancePool second(4);
    Instance* b = second.create(nullptr, 0);
    EXPECT_EQ(b->serial(), a->serial() + 1);
    Instance* c = second.clone(*a);
    EXPECT_EQ(c->serial(), b->serial() + 1);
    // The clone belongs to the pool that made it, not to the source's pool; slot 0 there is
    // already taken.
    EXPECT_EQ(c->pool(), &second);
    EXPECT_EQ(c->index(), 1);
    EXPECT_EQ(c->owner(), c);
    // A reused slot is told apart by its serial.
    a->release();
    Instance* again = first.create(nullptr, 0);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->serial(), c->serial() + 1);
}

// An attachment's time starts at minus its delay and grows by 1 with each update. With delay 10
// and length 5 it is at 4 after 14 updates and ends on the 15th.
TEST_F(Instances, AttachmentsStartAfterTheirDelayAndEndAtTheirLength)
{
    SharedPtr<Picture::Animation> timed;
    timed.reset(new Picture::Animation());
    timed->length = 5.0f;
    SharedPtr<Picture::Animation> endless;
    endless.reset(new Picture::Animation());

    InstancePool pool(2);
    Instance* instance = pool.create(nullptr, 0);
    instance->addAnimation(timed, 10.0f);
    instance->addAnimation(endless, 0.0f);
    // An empty pointer adds no attachment, so the count stays at 2.
    instance->addAnimation(SharedPtr<Picture::Animation>(), 0.0f);
    EXPECT_EQ(instance->attachmentCount(), 2);
    // One reference is held by this test and one by the attachment; the second is dropped when the
    // attachment ends.
    EXPECT_EQ(timed.useCount(), 2);
    for (int i = 0; i < 14; ++i) {
        pool.update(0);
    }
    EXPECT_EQ(instance->attachmentCount(), 2);
    pool.update(0); // the timed one reaches its length
    EXPECT_EQ(instance->attachmentCount(), 1);
    EXPECT_EQ(timed.useCount(), 1);
    // An animation whose length was never set goes on without end.
    for (int i = 0; i < 500; ++i) {
        pool.update(0);
    }
    EXPECT_EQ(instance->attachmentCount(), 1);
}

// The deleted model is looked for in every registered pool and at any slot, here 5 in one pool and
// 0 in the other. An instance of another model is left alone.
TEST_F(Instances, DeletingAModelReleasesItsInstancesInEveryPool)
{
    auto model = std::make_unique<Model>();
    Model other;
    InstancePool first(8);
    InstancePool second(8);
    Instance* a = first.create(model.get(), 5);
    Instance* b = second.create(model.get(), 0);
    Instance* c = second.create(&other, 0);
    // From here on the model is gone, so its instances must not be left pointing to it.
    model.reset();
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());
    EXPECT_TRUE(c->isAlive());
}

TEST_F(Instances, PoolsLeaveTheRegistryAndAFifthIsRefused)
{
    {
        // The pools are held by pointer because the registry keeps their addresses, which must not
        // change when the vector grows.
        std::vector<std::unique_ptr<InstancePool>> pools;
        for (int i = 0; i < InstancePool::kRegistrySize; ++i) {
            pools.push_back(std::make_unique<InstancePool>(1));
            EXPECT_EQ(InstancePool::registered(i), pools.back().get());
        }
        // The death check runs in a child process, so the refused pool leaves this process's
        // registry as it was.
        EXPECT_DEATH(InstancePool extra(1), "no more than four pools");
        // Removing the second pool leaves a gap at index 1; the others keep their places, and the
        // next pool fills the gap.
        pools.erase(pools.begin() + 1);
        EXPECT_EQ(InstancePool::registered(1), nullptr);
        InstancePool again(1);
        EXPECT_EQ(InstancePool::registered(1), &again);
    }
    for (int i = 0; i < InstancePool::kRegistrySize; ++i) {
        EXPECT_EQ(InstancePool::registered(i), nullptr);
    }
}

// An update with a mask reaches only instances that share a bit with it, while mask 0 reaches all.
// The start slots 2 and 6 leave a gap that shows how the high water mark falls.
TEST_F(Instances, UpdateSkipsOtherGroupsAndLowersTheMarkNextFrame)
{
    InstancePool pool(8);
    Instance* mine = pool.create(nullptr, 2);
    Instance* theirs = pool.create(nullptr, 6);
    mine->setGroupMask(1);
    theirs->setGroupMask(2);
    pool.update(1);
    EXPECT_EQ(mine->updateCount(), 1);
    EXPECT_EQ(theirs->updateCount(), 0);
    pool.update(0);
    EXPECT_EQ(theirs->updateCount(), 1);

    EXPECT_EQ(pool.highWaterMark(), 6);
    // Releasing the topmost instance lowers the mark by just one, from 6 to 5. The next update
    // brings it down to the highest living slot, 2.
    theirs->release();
    EXPECT_EQ(pool.highWaterMark(), 5);
    pool.update(0);
    EXPECT_EQ(pool.highWaterMark(), 2);
    pool.releaseAll();
    pool.update(0);
    EXPECT_EQ(pool.highWaterMark(), 0);
}

// The third argument of attachTo picks what is inherited: false takes the parent's whole
// transform, true its position only.
TEST_F(Instances, WorldFollowsTheParentWhollyOrByPositionOnly)
{
    InstancePool pool(4);
    Instance* parent = pool.create(nullptr, 0);
    parent->position.setValueXYZ(100.0f, 0.0f, 0.0f);
    parent->rotation.setValueXYZ(0.0f, 0.0f, 90.0f);
    parent->alpha.setValue(0.5f);
    Instance* whole = pool.create(nullptr, 0);
    whole->attachTo(parent, false, false);
    whole->position.setValueXYZ(100.0f, 0.0f, 0.0f);
    Instance* positionOnly = pool.create(nullptr, 0);
    positionOnly->attachTo(parent, false, true);
    positionOnly->position.setValueXYZ(100.0f, 0.0f, 0.0f);

    // Children first in slot order: their parents are computed for them.
    whole->updateWorld();
    positionOnly->updateWorld();
    // The parent's 90 degree turn about z carries the child's offset (100, 0) to (0, 100), so it
    // stands at (100, 100). The position-only child keeps its offset unturned and stands at (200,
    // 0).
    EXPECT_NEAR(whole->worldPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(whole->worldPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(positionOnly->worldPosition().x, 200.0f, 1e-3f);
    EXPECT_NEAR(positionOnly->worldPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(parent->worldState.surface.transparency, 0.5f);
    // Only matrices come from the parent, not its surface.
    EXPECT_EQ(whole->worldState.surface.transparency, 1.0f);

    // Turning towards a world point works in the parent's axes: the point
    // straight above the child in the world lies along the parent's +x.
    whole->rotation.z.setValue(45.0f);
    whole->turnToward(Vector3(100.0f, 200.0f, 0.0f));
    whole->updateWorld();
    EXPECT_NEAR(whole->rotation.z.value(), 0.0f, 1e-3f);
    Vector3 ahead = whole->localDirectionToWorld(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 1.0f, 1e-4f);

    // Under a parent scaled to nothing, whose axes have no inverse, the
    // child aims by the world offset instead of writing NaN.
    parent->scale.setValueXYZ(0.0f, 0.0f, 0.0f);
    parent->updateWorld();
    whole->updateWorld();
    Vector3 above = whole->worldPosition();
    above.y += 100.0f;
    whole->aimAt(above);
    whole->turnToward(above);
    for (float angle : {whole->rotation.x.value(), whole->rotation.y.value(), whole->rotation.z.value()}) {
        EXPECT_TRUE(std::isfinite(angle));
    }
    // The target lies 100 above the child in the world, and the offset (0, 100) has the angle 90.
    EXPECT_NEAR(whole->rotation.z.value(), 90.0f, 1e-3f);
}

TEST_F(Instances, SetModelRestartsUnlessKeepingTheSameModel)
{
    InstancePool pool(2);
    Model alone;
    Instance* instance = pool.create(&alone, 0);
    instance->setTime(12.0f);
    // The model cannot hand over to "walk" here, so play returns false and the model stays as it
    // was.
    EXPECT_FALSE(instance->play("walk", false));
    EXPECT_EQ(instance->model(), &alone);
    // With true, setting the model it already has changes nothing and the time stays at 12; with
    // false the instance starts again from 0.
    instance->setModel(&alone, true);
    EXPECT_EQ(instance->time(), 12.0f);
    instance->setModel(&alone, false);
    EXPECT_EQ(instance->time(), 0.0f);
}

} // namespace

namespace {

// A picture manager over the recording device, for the point light.
class InstanceLights : public RecordingManager {
protected:
    // The light belongs to the picture manager, which needs the device first; the pools need the
    // registry.
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
        InstancePool::createRegistry();
    }
    void TearDown() override
    {
        Picture::Manager::destroy();
        RecordingManager::TearDown();
    }
};

TEST_F(InstanceLights, ALitInstanceCarriesPointLightTwoTintedByItsSurface)
{
    InstancePool pool(4);
    // The colour holds red ff, green 80 and blue 00. The surface tints it channel by channel, so
    // red becomes 1 * 0.5, and alpha scales the level: 0.8 * 0.5 = 0.4.
    Instance* light = pool.createLight(0.8f, 30, Vector3(400.0f, 0.0f, 800.0f), 0x7fff8000u);
    EXPECT_EQ(light->model(), nullptr);
    EXPECT_EQ(light->lifetime(), 30);
    light->color.setValueXYZ(0.5f, 1.0f, 1.0f);
    light->alpha.setValue(0.5f);
    light->updateWorld();

    // Holding a reference lets the last check below see any later change to the light.
    const Picture::Light& point = Picture::Manager::instance()->light(2);
    // Instance positions are divided by 400 for the light: 400 becomes 1 and 800 becomes 2.
    EXPECT_NEAR(point.position().x, 1.0f, 1e-5f); // world units
    EXPECT_NEAR(point.position().z, 2.0f, 1e-5f);
    EXPECT_NEAR(point.color().x, 0.5f, 1e-5f);
    EXPECT_NEAR(point.color().y, 128.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(point.color().z, 0.0f, 1e-5f);
    EXPECT_NEAR(point.targetLevel(), 0.4f, 1e-5f);

    // An instance without the light leaves it alone.
    Instance* dark = pool.create(nullptr, 0);
    // At level 0 the instance carries no light; if it wrote its place anyway, x would become -1.
    dark->setLight(0.0f);
    dark->position.setValueXYZ(-400.0f, 0.0f, 0.0f);
    dark->updateWorld();
    EXPECT_NEAR(point.position().x, 1.0f, 1e-5f);
}

} // namespace
