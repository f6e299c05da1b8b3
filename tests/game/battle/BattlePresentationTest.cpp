#include "BattleFixture.h"

#include "battle/BattleCamera.h"
#include "picture/manager/Camera.h"

namespace {

class BattlePresentationTest : public BattleTest {
protected:
    static Picture::Camera& camera() { return Picture::Manager::instance()->camera(); }
};

TEST_F(BattlePresentationTest, CameraPresetsSetTheCamerasTargets)
{
    BattleCamera::reset();
    EXPECT_FLOAT_EQ(camera().azimuth.target(), -90.0f);
    EXPECT_FLOAT_EQ(camera().elevation.target(), 30.0f);
    EXPECT_FLOAT_EQ(camera().roll.target(), 0.0f);
    EXPECT_FLOAT_EQ(camera().perspective.target(), 50.0f);
    EXPECT_FLOAT_EQ(camera().fieldOfViewScale.target(), 1.3f);
    EXPECT_FLOAT_EQ(camera().target.x.target(), 0.0f);
    BattleCamera::setZoom(2.0f);
    BattleCamera::setFovScale(2.0f);
    BattleCamera::setYaw(45.0f);
    BattleCamera::setPitch(10.0f);
    BattleCamera::setRoll(5.0f);
    EXPECT_FLOAT_EQ(camera().perspective.target(), 25.0f);
    EXPECT_FLOAT_EQ(camera().fieldOfViewScale.target(), 2.6f);
    EXPECT_FLOAT_EQ(camera().azimuth.target(), -45.0f);
    EXPECT_FLOAT_EQ(camera().elevation.target(), 10.0f);
    EXPECT_FLOAT_EQ(camera().roll.target(), 5.0f);
}

TEST_F(BattlePresentationTest, TheSceneStartsDarkAndLightsUpAndDims)
{
    EXPECT_FLOAT_EQ(battle->brightness.value(), 0.0f);
    EXPECT_FLOAT_EQ(battle->brightness.target(), 1.0f);
    battle->dimScene();
    EXPECT_FLOAT_EQ(battle->brightness.target(), 0.0f);
    battle->lightScene();
    EXPECT_FLOAT_EQ(battle->brightness.target(), 1.0f);
}

TEST_F(BattlePresentationTest, AFlashCoversItsFramesAndANewOneReplacesIt)
{
    battle->flash(0x80ff0000u, 0);
    takeCalls();
    battle->drawFlash();
    EXPECT_TRUE(takeCalls().empty());

    battle->flash(0x80ffffffu, 5);
    battle->flash(0x400000ffu, 2);
    EXPECT_EQ(battle->flashColor.toARGB(), 0x400000ffu);
    for (int32_t frame = 0; frame < 2; ++frame) {
        battle->drawFlash();
        EXPECT_FALSE(takeCalls().empty()) << frame;
    }
    battle->drawFlash();
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(battle->flashFrames, 0);
}

TEST_F(BattlePresentationTest, ANoticeSlidesInRestsAndSlidesOut)
{
    struct Case {
        int32_t count;
        int32_t offset;
    };
    const Case cases[] = {{1, 841}, {29, 1}, {30, 0}, {226, 0}, {227, -1}, {255, -841}};
    SlidingNotice notice("力を溜めている", 1);
    for (const Case& c : cases) {
        notice.count = c.count;
        EXPECT_EQ(notice.offset(), c.offset) << c.count;
    }

    // The first frame's window stands 841 from its rest: up, down, left or
    // right for directions 1, 0, 2 and 3 (y up).
    struct Way {
        int32_t direction;
        int32_t dx, dy;
    };
    const Way ways[] = {{0, 0, -841}, {1, 0, 841}, {2, -841, 0}, {3, 841, 0}};
    SlidingNotice resting("力を溜めている", 1);
    resting.count = SlidingNotice::kSlide - 1;
    ASSERT_EQ(resting.update(), 0);
    for (const Way& way : ways) {
        // The direction is a draw of 0 to 3.
        reseedSoThat([&way](Tarvik::Random& mirror) { return mirror.getInt(4) == way.direction; });
        SlidingNotice moving("力を溜めている", 1);
        ASSERT_EQ(moving.direction, way.direction);
        ASSERT_EQ(moving.update(), 0);
        EXPECT_EQ(moving.window.screenX(0.0f) - resting.window.screenX(0.0f), way.dx) << way.direction;
        EXPECT_EQ(moving.window.screenY(0.0f) - resting.window.screenY(0.0f), way.dy) << way.direction;
    }

    // The battle drops it once its 256 frames are over.
    battle->addNotice("力を溜めている", 0);
    for (int32_t frame = 1; frame < 256; ++frame) {
        battle->updateNotices();
    }
    EXPECT_EQ(battle->notices.count(), 1);
    battle->updateNotices();
    EXPECT_EQ(battle->notices.count(), 0);
}

// A notice that makes way slides out from where it stands: at once when it
// rests, after its slide in when it is still coming; one near its end keeps
// its end.
TEST_F(BattlePresentationTest, ANoticeThatMakesWaySlidesOutAtOnceOrOnceItHasSlidIn)
{
    // No jump: it stands where it stood, then leaves.
    struct Case {
        int32_t count;
        int32_t lifetime;
        int32_t offset;
    };
    const Case cases[] = {{1, 60, 841}, {29, 60, 1}, {30, 60, 0}, {100, 130, 0}, {240, 256, -196}};
    for (const Case& c : cases) {
        SlidingNotice notice("力を溜めている", 1);
        notice.count = c.count;
        notice.leave();
        EXPECT_EQ(notice.lifetime, c.lifetime) << c.count;
        EXPECT_EQ(notice.offset(), c.offset) << c.count;
        notice.count += 1;
        EXPECT_LE(notice.offset(), c.count < SlidingNotice::kSlide ? c.offset : 0) << c.count;
    }
}

TEST_F(BattlePresentationTest, MessagesHoldTheBattleOneAfterTheOther)
{
    Unit& enemy = enemyUnit(0, 2);
    Unit& member = partyUnit(0, 2);
    enemy.placeAt(0, 2);
    member.placeAt(0, 2);
    EXPECT_FALSE(battle->updateMessages());
    battle->queueMessage(enemy, "力を溜めている");
    battle->queueMessage(member, "構えた");

    // 121 frames each; the second's notice goes up as the first's slides
    // out, each in its side's colour, both at the top.
    const int32_t each = 121;
    // The battle's frame runs the notices as well.
    for (int32_t frame = 1; frame <= each + 1; ++frame) {
        battle->updateNotices();
        ASSERT_TRUE(battle->updateMessages()) << frame;
        ASSERT_EQ(battle->messages.count(), frame < each ? 2 : 1) << frame;
        ASSERT_EQ(battle->notices.count(), frame <= each ? 1 : 2) << frame;
    }
    const auto textOf = [](const SlidingNotice& notice) {
        return static_cast<const Widget::Text*>(notice.window.widget(0));
    };
    const SlidingNotice& first = *battle->notices.first();
    const SlidingNotice& second = *battle->notices.last();
    EXPECT_STREQ(textOf(first)->text().text(), "力を溜めている");
    EXPECT_EQ(textOf(first)->color(), 0xfff8888fu);
    EXPECT_EQ(textOf(second)->color(), 0xff00ffffu);
    EXPECT_EQ(first.centre[1], SlidingNotice::kRestY);
    EXPECT_EQ(second.centre[1], SlidingNotice::kRestY);
    // The first's last 30 frames began with the second: once they are over
    // it is gone and the second rests alone.
    for (int32_t frame = 1; frame <= SlidingNotice::kSlide; ++frame) {
        battle->updateNotices();
        ASSERT_TRUE(battle->updateMessages()) << frame;
    }
    ASSERT_EQ(battle->notices.count(), 1);
    EXPECT_EQ(textOf(*battle->notices.first())->color(), 0xff00ffffu);
    // The second message ends 121 frames after the first.
    for (int32_t frame = each + 1 + SlidingNotice::kSlide + 1; frame <= 2 * each; ++frame) {
        ASSERT_TRUE(battle->updateMessages()) << frame;
    }
    EXPECT_FALSE(battle->updateMessages());
    // Each frame asked the camera to look at the speaker.
    camera().update(0);
    EXPECT_GT(camera().focusWeight(), 0.0f);
}

} // namespace
