/*
 * Checks what a unit shows in battle: queued messages, state icons, negative colors, motions,
 * spawned effects and the red of low values. The fixture sets small picture documents whose model
 * names can be searched for, so the results are read from the battle's instance pool, the draw
 * queues and the text renderer's requests rather than from an image. Time passes only through the
 * calls to update() that a test makes itself, which is what lets messages be counted to the frame.
 */
#include "BattleFixture.h"
#include "StringRendererImpl.h"

#include "database/UnitPicture.h"
#include "picture/instance/Instance.h"
#include "picture/manager/TextWriter.h"
#include "picture/model/Model.h"

#include <cmath>

namespace {

// Every icon picture holds one small drawable model "main".
constexpr const char* kIcon = "model{ name main; batch{ type octahedron; size 16,16,24; } }";
constexpr const char* kIconWords[] = {"チャージ", "反動", "ケルノム", "麻痺", "暗闇",
                                      "毒",       "発狂", "呪い",     "ザフィル", "ポルカネ"};

class UnitDisplayTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Each word is the file name of one icon. They all get the same model with a single batch,
        // so an icon that is shown adds one draw to the queues.
        for (const char* word : kIconWords) {
            FakeDocuments::set((std::string("src/picture/battle/") + word + ".txt").c_str(), kIcon);
        }
        // The message test finds its marks in these two documents: one スタン for 溜め崩し, and one a for
        // each of the three levels of 腕力上昇.
        FakeDocuments::set("src/picture/battle/状態異常.txt", "model{ name スタン; }");
        FakeDocuments::set("src/picture/battle/status.txt",
                           "model{ name a; } model{ name b; } model{ name c; } model{ name d; } model{ name e; }");
    }

    // The live instances of the battle's pool playing a model of that name.
    std::vector<const Picture::Instance*> playing(const char* name) const
    {
        std::vector<const Picture::Instance*> found;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            const Picture::Instance& instance = battle->pool.instance(i);
            // The model is tested before its name is read, so a live instance without one is
            // passed over.
            if (instance.isAlive() && instance.model() && instance.model()->name == name) {
                found.push_back(&instance);
            }
        }
        return found;
    }

    static int32_t queuedDraws()
    {
        int32_t count = 0;
        // Sums four layers, so that the tests do not depend on the layer an icon is drawn in.
        for (int32_t layer = 0; layer < 4; ++layer) {
            count += Picture::Manager::instance()->queues().queue(layer).count();
        }
        return count;
    }
};

TEST_F(UnitDisplayTest, MessagesAppearOneEverySeventyFramesInQueueOrder)
{
    Unit& unit = partyUnit(0, 0);
    unit.pose();
    unit.addStateMessage(stateNamed("溜め崩し"), 1);
    unit.addStateMessage(stateNamed("腕力上昇"), 3);
    unit.addStateMessage(stateNamed("溜め崩し"), 1);
    struct Step {
        int32_t updates;
        size_t stuns, rises, waiting;
    };
    // Each shows on its first frame and leaves after its 70th.
    const Step steps[] = {{1, 1, 0, 3}, {69, 1, 0, 2}, {1, 1, 3, 2}, {69, 1, 3, 1}, {1, 2, 3, 1}, {69, 2, 3, 0}};
    // The updates add up to 1, 70, 71, 140, 141 and 210. A message stays in the queue while it
    // shows, so 3 are left after the first frame and 2 after the 70th. The marks found only grow
    // in number, because they stay alive in the pool after their message has left.
    for (const Step& step : steps) {
        for (int32_t i = 0; i < step.updates; ++i) {
            unit.update();
        }
        EXPECT_EQ(playing("スタン").size(), step.stuns);
        EXPECT_EQ(playing("a").size(), step.rises);
        EXPECT_EQ(unit.messages.count(), int32_t(step.waiting));
    }

    // The three marks stand 32 apart upward from the unit's bottom point.
    const Tarvik::Math::Vector3 bottom = unit.bottomPoint();
    std::vector<float> heights;
    // The marks come in pool order, which has to be the order they were spawned in for the heights
    // 0, 32 and 64 to match the index below.
    for (const Picture::Instance* mark : playing("a")) {
        Tarvik::Math::Vector3 at;
        mark->position.value(at);
        EXPECT_FLOAT_EQ(at.x, bottom.x);
        EXPECT_FLOAT_EQ(at.y, bottom.y);
        heights.push_back(at.z - bottom.z);
    }
    ASSERT_EQ(heights.size(), 3u);
    for (size_t i = 0; i < heights.size(); ++i) {
        EXPECT_NEAR(heights[i], 32.0f * float(i), 1e-3f);
    }
}

TEST_F(UnitDisplayTest, StateIconsAndNegativeColorsFollowTheStates)
{
    Unit& unit = partyUnit(0, 0);
    unit.pose();
    unit.update();
    EXPECT_EQ(queuedDraws(), 0);
    EXPECT_FALSE(unit.instance->baseState.negative);

    unit.states.apply(stateNamed("毒"), 1);
    unit.states.apply(stateNamed("痺れ"), 1);
    unit.states.apply(stateNamed("極意"), 1);
    unit.recoilTurns = 1;
    unit.update();
    // Three states and a recoil are set, but only three draws are queued: not every state has an
    // icon.
    EXPECT_EQ(queuedDraws(), 3);
    EXPECT_TRUE(unit.instance->baseState.negative);

    unit.states.clear();
    unit.recoilTurns = 0;
    // A charge shows while the reservation waits.
    unit.reserved.addNew()->ability = &ability("斬り");
    unit.chargeTurns = 2;
    unit.update();
    // Nothing empties the queues between the updates, so the count runs on: 3 from before and 1
    // for the charge.
    EXPECT_EQ(queuedDraws(), 4);
    EXPECT_FALSE(unit.instance->baseState.negative);
}

TEST_F(UnitDisplayTest, MotionsFallBackToWhatThePictureHas)
{
    FakeDocuments::set("src/picture/unit/figure.txt",
                       "model{ name stand; } model{ name magic; } model{ name damage; } model{ name walk; }");
    Unit& unit = partyUnit(0, 0);
    // Lets go of what was loaded for the picture, so that the next motion reads the document set
    // above.
    unit.unitPicture()->release();
    struct Case {
        void (Unit::*motion)();
        const char* shown;
    };
    // The picture has neither an attack nor a down motion: the attack falls back to stand, but
    // down takes damage, the closer of the two.
    const Case cases[] = {
        {&Unit::playAttack, "stand"}, {&Unit::playSwing, "stand"},   {&Unit::playMagic, "magic"},
        {&Unit::playDamage, "damage"}, {&Unit::playDown, "damage"},  {&Unit::playWalk, "walk"},
        {&Unit::playScramble, "stand"}, {&Unit::playPinch, "stand"}, {&Unit::appear, "stand"},
    };
    for (const Case& c : cases) {
        // Each case starts from magic, so a motion that did nothing would leave magic in place and
        // fail, except in the case of playMagic itself.
        unit.playMagic();
        (unit.*c.motion)();
        ASSERT_NE(unit.instance->model(), nullptr);
        EXPECT_STREQ(unit.instance->model()->name.text(), c.shown);
    }
    // The motion already playing goes on where it is; a name the picture
    // lacks keeps the model.
    unit.playStand();
    // A restarted motion would lose this time, so finding 12 again shows that the second call left
    // the playing motion alone.
    unit.instance->setTime(12.0f);
    unit.playStand();
    EXPECT_FLOAT_EQ(unit.instance->time(), 12.0f);
    unit.playMotion("win");
    EXPECT_STREQ(unit.instance->model()->name.text(), "stand");
}

TEST_F(UnitDisplayTest, EffectsSpawnWhereTheUnitStandsTurnedAndScaledLikeIt)
{
    Unit& unit = enemyUnit(1, 3);
    unit.pose();
    // The world position as the frame's drawing leaves it.
    unit.bottomPoint();
    Picture::Model* stand = unit.unitPicture()->standMotion();
    // Any model would do for the effect; the unit's standing motion is simply at hand. The spawned
    // instance must still be a new one, with the unit's own left as it is.
    Picture::Instance* effect = unit.spawnAt(stand);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect, unit.instance);
    Tarvik::Math::Vector3 at, turn, ownTurn, size;
    effect->position.value(at);
    effect->rotation.value(turn);
    unit.instance->rotation.value(ownTurn);
    effect->scale.value(size);
    const Tarvik::Math::Vector3 where = unit.position();
    EXPECT_FLOAT_EQ(at.x, where.x);
    EXPECT_FLOAT_EQ(at.y, where.y);
    EXPECT_FLOAT_EQ(at.z, where.z);
    EXPECT_FLOAT_EQ(turn.z, ownTurn.z);
    // The rat's picture is 200 units tall.
    EXPECT_FLOAT_EQ(size.x, 200.0f / 256.0f);
    // The height sets the scale in x as well as in z: 200 against a base of 256 gives 0.78125 for
    // both.
    EXPECT_FLOAT_EQ(size.z, 200.0f / 256.0f);
    EXPECT_EQ(effect->model(), stand);
}

// The EP line and the status block show a value below a quarter of its
// maximum in light red: the swordsman's EP 4 of 20 and SP 6 of 31 (a quarter
// is 7), but not 5 of 20 and 7 of 31.
TEST_F(UnitDisplayTest, EpAndSpBelowAQuarterShowInLightRed)
{
    Picture::Manager& manager = *Picture::Manager::instance();
    manager.setFade(0);
    // Looks through the requests gathered since the last call and then empties them, so that each
    // check sees only the text drawn just before it.
    const auto anyLightRed = [&manager] {
        bool red = false;
        for (const auto& request : manager.textWriter().renderer().impl()->mRequests) {
            red = red || request.color == 0xffff8080u;
        }
        manager.textWriter().renderer().impl()->mRequests.clear();
        return red;
    };
    Unit& unit = partyUnit(0, 0);
    Member& member = *unit.member;
    ASSERT_EQ(member.status.EP, 20);
    ASSERT_EQ(member.status.SP, 31);
    for (const int32_t ep : {4, 5}) {
        // addEP() takes a difference, so the value wanted is reached by adding what is missing
        // from the current one.
        member.addEP(ep - member.ep());
        member.drawEP(0, 0);
        EXPECT_EQ(anyLightRed(), ep == 4) << "EP " << ep;
    }
    // Brings the EP back up, so that a red found in the status line can come only from the SP.
    member.addEP(20);
    for (const int32_t sp : {6, 7}) {
        unit.sp = sp;
        unit.drawStatusLine(0, 0);
        EXPECT_EQ(anyLightRed(), sp == 6) << "SP " << sp;
    }
}

} // namespace
