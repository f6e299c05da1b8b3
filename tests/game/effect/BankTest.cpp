/*
 * Checks the banks that launch battle effects: the flash over struck targets, the blade's cut, the
 * burst of pieces and the flames of a revival. A test stands units in the battle, lets a bank act
 * on a unit or on a finished action, and then inspects the picture instances that appear in the
 * shared pool or as attachments of a unit. Instances are told apart by their model, and a delayed
 * start shows as a negative time. The documents that give the banks their models are set before
 * the tests run.
 */
#include "EffectFixture.h"

#include "effect/BurstBank.h"
#include "effect/EffectPictures.h"
#include "effect/FlashBank.h"
#include "effect/RevivalBank.h"
#include "effect/SlashBank.h"

#include <cmath>
#include <map>

using Tarvik::Math::Vector3;

namespace {

class BankTest : public EffectTest {
protected:
    void addDocuments() override
    {
        // The model names matter: the flash and the blade play the one called main, while the
        // burst test takes the first model of its document, whatever its name.
        EffectTest::addDocuments();
        FakeDocuments::set(Effect::Bank::Flash::kPath, "animation{ name main; time 30; }");
        FakeDocuments::set(Effect::Bank::Blade::kPath, kMain);
        FakeDocuments::set(Effect::Bank::Burst::kPath, "model{ name piece; }");
        FakeDocuments::set("src/picture/animation/common/炎.txt", kMain);
        FakeDocuments::set("src/sound/戦闘.txt", "スペル発動 spell; トレミカ ring;");
    }

    // The party's unit aiming its 列 at column 1, which takes two enemies;
    // the first is missed.
    BattleAction& rowAttackMissingTheFirst()
    {
        Unit& actor = partyUnit(0, 0);
        Unit& a = enemyUnit(0, 1);
        Unit& b = enemyUnit(1, 0);
        for (Unit* unit : {&actor, &a, &b}) {
            stand(*unit);
        }
        BattleAction& action = act(actor, "薙ぎ", 1, 0, 1);
        EXPECT_EQ(action.targets, (std::vector<Unit*>{&a, &b}));
        // Results stand in the order of the targets, so result 0 belongs to the first. The miss is
        // written in by hand, and the check after it makes sure that the second target really
        // counts as struck.
        action.results.get(0)->kind = ActionResult::kMiss;
        EXPECT_NE(action.results.get(1)->kind, ActionResult::kMiss);
        return action;
    }

    // Gives the living instances of one model in pool order. The tests below take that order to be
    // the order of launching when they match an instance to its target or ring.
    std::vector<Picture::Instance*> instancesOf(const Picture::Model* model)
    {
        std::vector<Picture::Instance*> found;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            Picture::Instance& instance = battle->pool.instance(i);
            if (instance.isAlive() && instance.model() == model) {
                found.push_back(&instance);
            }
        }
        return found;
    }
};

TEST_F(BankTest, TheFlashPlaysOverEveryTargetThatWasNotMissed)
{
    BattleAction& action = rowAttackMissingTheFirst();
    Unit& missed = *action.targets[0];
    Unit& struck = *action.targets[1];
    Effect::Bank::Flash flash;
    flash.launch(action);
    EXPECT_EQ(missed.instance->attachmentCount(), 0);
    EXPECT_EQ(struck.instance->attachmentCount(), 1);
    // A picture without "main" has nothing to play.
    Effect::Bank::AnimationLauncher empty;
    empty.launch(action);
    // Still the one attachment of the first launch: a launcher that has loaded no pictures adds
    // nothing and does not fail.
    EXPECT_EQ(struck.instance->attachmentCount(), 1);
}

TEST_F(BankTest, TheBladeCutsOnATargetAtItsSizeTurnedTowardTheAttacker)
{
    Unit& attacker = partyUnit(1, 2);
    Unit& target = enemyUnit(0, 1);
    stand(attacker);
    stand(target);
    Effect::Bank::Blade blade;
    Picture::Instance* cut = blade.slash(target, attacker);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->model(), blade.pictures.findModel("main"));
    Vector3 at;
    cut->position.value(at);
    EXPECT_NEAR(at.x, target.position().x, 1e-3f);
    EXPECT_NEAR(at.y, target.position().y, 1e-3f);
    EXPECT_NEAR(at.z, target.position().z, 1e-3f);
    EXPECT_FLOAT_EQ(cut->scale.x.value(), 200.0f / 256.0f);
    EXPECT_FLOAT_EQ(cut->scale.z.value(), 200.0f / 256.0f);
    // Turned about the vertical alone, its facing toward the attacker.
    EXPECT_FLOAT_EQ(cut->rotation.x.value(), 0.0f);
    EXPECT_FLOAT_EQ(cut->rotation.y.value(), 0.0f);
    // The world transform has to be brought up to date before a local direction can be turned into
    // a world one.
    cut->updateWorld();
    Vector3 facing = cut->localDirectionToWorld(Vector3(1.0f, 0.0f, 0.0f));
    Vector3 toward = attacker.position();
    toward -= target.position();
    // Height is dropped because the cut turns about z alone. With both vectors at length 1, a dot
    // product of 1 means the same direction.
    toward.z = 0.0f;
    toward.normalize();
    facing.normalize();
    EXPECT_NEAR(facing.dot(toward), 1.0f, 1e-4f);

    Effect::Bank::Slash empty;
    // A bank without pictures gives null, so a caller has to check the result before using the
    // cut.
    EXPECT_EQ(empty.slash(target, attacker), nullptr);
}

// Unlike the flash, the burst walks the target list: a missed target
// throws its pieces too.
TEST_F(BankTest, TheBurstThrowsFourPiecesOnEveryTargetMissedOrNot)
{
    BattleAction& action = rowAttackMissingTheFirst();
    Effect::Bank::Burst burst;
    const Picture::Model* piece = burst.pictures.model(0);
    // The result counts targets, not pieces: 2 here, although eight pieces appear.
    EXPECT_EQ(burst.burst(action, 5.0f), 2);
    const std::vector<Picture::Instance*> pieces = instancesOf(piece);
    ASSERT_EQ(pieces.size(), 8u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        Picture::Instance* p = pieces[i];
        // Pieces 0 to 3 belong to the first target and 4 to 7 to the second.
        const Unit& target = *action.targets[i / 4];
        Vector3 at;
        p->position.value(at);
        EXPECT_NEAR(at.x, target.position().x, 1e-3f) << i;
        EXPECT_NEAR(at.y, target.position().y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(p->scale.x.value(), target.scale());
        // The delay of 5 handed to burst() becomes a start time of -5.
        EXPECT_FLOAT_EQ(p->time(), -5.0f);
        EXPECT_FLOAT_EQ(p->position.x.damping(), 0.9f);
        const Vector3 v(p->position.x.velocity(), p->position.y.velocity(), p->position.z.velocity());
        EXPECT_LT(v.length(), 12.0f * target.scale());
    }
    EXPECT_NE(pieces[0]->position.x.velocity(), pieces[1]->position.x.velocity());

    // Nobody in the area, or no piece to throw: nothing.
    // (The pieces go with their model.)
    burst.pictures.clear();
    // Counted after the clear, which has already taken the eight pieces away; a count from before
    // it would not match at the end.
    const int32_t before = liveInstances();
    EXPECT_EQ(burst.burst(action, 0.0f), 2);
    // Loaded again so that the 0 below comes from an action without targets and not from a missing
    // model.
    burst.pictures.load(Effect::Bank::Burst::kPath);
    EXPECT_EQ(burst.burst(act(*action.actor, "空振り", 1, 0, 1), 0.0f), 0);
    EXPECT_EQ(liveInstances(), before);
}

TEST_F(BankTest, TheRevivalLightsSixFlamesIn48ClustersFromTheMiddleOutward)
{
    Unit& unit = enemyUnit(1, 2);
    stand(unit);
    // The bank is a temporary and is gone after this line, yet its flames play on, because their
    // model is found through Effect::battleModel.
    Effect::Bank::Revival().play(unit);
    const std::vector<Picture::Instance*> flames = instancesOf(Effect::battleModel("炎", "main"));
    // 8 rings of 6 clusters with 6 flames each make 288.
    ASSERT_EQ(flames.size(), 288u);
    // Ring i waits 4 i frames and its flames follow 2 frames apart: six
    // clusters a ring, one flame of each at every step.
    std::map<int32_t, int32_t> byStart;
    for (const Picture::Instance* flame : flames) {
        byStart[static_cast<int32_t>(-flame->time())] += 1;
    }
    std::map<int32_t, int32_t> expected;
    for (int32_t ring = 0; ring < 8; ++ring) {
        for (int32_t n = 0; n < 6; ++n) {
            // Rings overlap in time, so the counts add up. Frame 4 has the third flames of ring 0
            // and the first of ring 1, 12 in all, and the last flames start at 4 * 7 + 2 * 5 = 38.
            expected[4 * ring + 2 * n] += 6;
        }
    }
    EXPECT_EQ(byStart, expected);
    // The first ring (the first 36 made) stands a quarter of the size
    // behind the unit, its flames scattered over a disc of 16 round it.
    const Vector3 middle = unit.localPoint(Vector3(-0.5f, 0.0f, 0.0f));
    for (size_t i = 0; i < 36; ++i) {
        Vector3 off;
        flames[i]->position.value(off);
        off -= middle;
        EXPECT_NEAR(off.z, 0.0f, 1e-3f) << i;
        EXPECT_LT(off.x * off.x + off.y * off.y, 16.0f * 16.0f) << i;
        // Ring 0 does not wait, so its sixth and last flames start at 2 * 5 = 10 frames.
        EXPECT_GE(flames[i]->time(), -10.0f) << i;
    }
    // The wings spread sideways to either side.
    float widest = 0.0f;
    for (const Picture::Instance* flame : flames) {
        Vector3 off;
        flame->position.value(off);
        off -= unit.position();
        // Only the distance along the ground counts, so flames high above the unit do not pass for
        // a wide spread.
        widest = std::max(widest, std::sqrt(off.x * off.x + off.y * off.y));
    }
    EXPECT_GT(widest, 2.0f * unit.size());
}

} // namespace
