/*
 * Checks the picture manager's sub-step through its public calls and through the graphics calls
 * that a recording device logs. The fixture brings up the device, then one 800 x 600 manager. A
 * test sets targets for the fade, the lights or the camera, runs beginFrame to move them on by one
 * sub-step and reads the results back. Positions go in as game units and come out of the lights
 * and the camera as world units, 0.0025 to the game unit. The last test also draws, with endFrame
 * between beginDraw and endDraw.
 */
#include "RecordingManager.h"

#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Picture::Camera;
using Picture::Manager;
using Tarvik::Math::Vector3;

// For positions the default tolerance of 1e-3 world units is 0.4 game units.
void expectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-3f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// An 800 x 600 picture manager over the recording graphics device.
class PictureManager : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        // The device comes before the manager that draws on it; TearDown undoes the two in reverse
        // order.
        create();
        manager = Manager::create(800, 600);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        Manager::destroy();
        RecordingManager::TearDown();
    }

    // Runs just the first half of a sub-step, which is enough to move the fade, the lights and the
    // camera. Nothing is drawn, since endFrame is not called.
    void frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            manager->beginFrame();
        }
    }

    // Empties the log, so the next call sees just what was recorded since. The prefix has to match
    // at position 0, so DrawIndexedPrimitive does not count.
    std::vector<std::string> draws()
    {
        std::vector<std::string> found;
        for (const std::string& call : takeCalls()) {
            if (call.rfind("DrawPrimitive", 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    Manager* manager = nullptr;
};

TEST_F(PictureManager, OneManagerBetweenCreateAndDestroy)
{
    EXPECT_EQ(Manager::instance(), manager);
    EXPECT_EQ(Manager::create(640, 480), nullptr) << "a second create leaves the first alone";
    EXPECT_EQ(Manager::instance()->width(), 800);
    // The fixture's pointer must not be used from here until the create below replaces it. That
    // new manager is the one TearDown destroys.
    Manager::destroy();
    EXPECT_EQ(Manager::instance(), nullptr);
    Manager::destroy(); // without a manager: nothing
    manager = Manager::create(640, 480);
    EXPECT_EQ(manager->height(), 480);
}

TEST_F(PictureManager, FadesInFromBlackNineAFrameThenOne)
{
    EXPECT_EQ(manager->fadeLevel(), 255);
    std::vector<int32_t> levels;
    // The size limit ends the loop if the fade gets stuck. 255 is 28 steps of 9 plus 3, so the
    // fade takes 31 sub-steps: 28 down to 3, then three steps of 1.
    while (manager->fadeLevel() != 0 && levels.size() < 100) {
        manager->beginFrame();
        levels.push_back(manager->fadeLevel());
    }
    ASSERT_GE(levels.size(), 5u);
    EXPECT_EQ(levels[0], 246);
    EXPECT_EQ(levels[1], 237);
    EXPECT_EQ(std::vector<int32_t>(levels.end() - 5, levels.end()), (std::vector<int32_t>{12, 3, 2, 1, 0}));

    // Upwards the rule is the same: 18 + 9 would pass 20, so the last two levels are taken one at
    // a time, and then the fade holds.
    manager->fadeTo(20);
    levels.clear();
    for (int32_t i = 0; i < 5; ++i) {
        manager->beginFrame();
        levels.push_back(manager->fadeLevel());
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{9, 18, 19, 20, 20}));
    manager->setFade(200);
    EXPECT_EQ(manager->fadeLevel(), 200);
}

TEST_F(PictureManager, TheFourLightsTakeTheirRolesEveryFrame)
{
    Tarvik::Graphics::ManagerImpl& impl = *Tarvik::Graphics::gManagerImpl;
    // Creation gives light 0 its key setup and sends all four.
    EXPECT_NEAR(impl.mLightIntensity[0], std::sqrt(5000.f * 5000 + 10000.f * 10000 + 10000.f * 10000), 1.0f);
    EXPECT_FLOAT_EQ(impl.mLightIntensity[1], 1.0f);

    Picture::Light& point = manager->light(2);
    // Given in game units: 400 and 800 times 0.0025 make the 1 and 2 expected below.
    point.setPosition(Vector3(400, 800, 0));
    point.setColor(Vector3(1, 0, 0));
    point.setTargetLevel(1);
    frames(1);
    expectVector(manager->light(1).color(), 1, 0.5f, 0);
    EXPECT_NEAR(manager->light(1).intensity(), 0.8f * std::sqrt(2500.f * 2500 + 5000.f * 5000 + 10000.f * 10000), 1.0f);
    // The point light keeps what was set during the frame, but its target
    // goes back to 0 so that it fades unless it is lit again.
    expectVector(point.position(), 1, 2, 0);
    expectVector(point.color(), 1, 0, 0);
    EXPECT_FLOAT_EQ(point.intensity(), 0.32f);
    EXPECT_FLOAT_EQ(point.targetLevel(), 0);
    EXPECT_FLOAT_EQ(point.level(), 1);
    // This time no target level is set, so the level sinks from 1 to 0.95. The effective intensity
    // becomes 0.304, while the device still gets 0.32.
    frames(1);
    EXPECT_FLOAT_EQ(point.level(), 0.95f);
    EXPECT_FLOAT_EQ(point.effectiveIntensity(), 0.32f * 0.95f);
    EXPECT_FLOAT_EQ(impl.mLightIntensity[2], 0.32f) << "the level is not in what apply sends";

    // The back light sits 64 world units beyond the look-at point.
    const Camera& camera = manager->camera();
    Vector3 away;
    away.setSub(manager->light(3).position(), camera.lookAt());
    EXPECT_NEAR(away.length(), 64, 1e-3f);
    Vector3 towardsEye;
    towardsEye.setSub(camera.eye(), camera.lookAt());
    // A negative dot product means the light and the eye are on opposite sides of the look-at
    // point.
    EXPECT_LT(away.dot(towardsEye), 0);
    EXPECT_FLOAT_EQ(manager->light(3).intensity(), 64);
}

TEST_F(PictureManager, TheCameraOrbitsItsTargetAndProjectsItToTheCentre)
{
    Camera& camera = manager->camera();
    // Has to come before the targets are set, so that a single sub-step shows the final position
    // instead of the start of an easing.
    camera.snapNextChange();
    camera.target.setTargetXYZ(400, 800, 0);
    camera.azimuth.setTarget(90);
    camera.elevation.setTarget(0);
    frames(1);
    // 30000 game units away along +y, in world units.
    expectVector(camera.eye(), 1, 2 + 75, 0);
    expectVector(camera.lookAt(), 1, 2, 0);
    expectVector(camera.up(), 0, 0, 1);
    Vector3 centre = manager->project(Vector3(400, 800, 0));
    EXPECT_NEAR(centre.x, 0, 1e-2f);
    EXPECT_NEAR(centre.y, 0, 1e-2f);
    EXPECT_GT(centre.z, 0);
    EXPECT_LT(centre.z, 512);

    // A quarter roll turns up into the right-hand side of the view.
    camera.roll.setTarget(90);
    frames(1);
    // From +y the camera looks along -y, and its right is the cross product of (0, -1, 0) and (0,
    // 0, 1), which is -x.
    expectVector(camera.up(), -1, 0, 0);
}

// Whatever the perspective, the field of view shows about 524 game units
// at the target's distance: half of that above the target is the top edge.
TEST_F(PictureManager, TheHeightSeenAtTheTargetStaysWithThePerspective)
{
    // 15000 times the tangent of 1 degree is about 262 game units, half of the 524. It should land
    // 300 pixels above the centre, half of the screen's height of 600.
    const float halfHeight = 15000.0f * std::tan(1.0f * 3.14159265f / 180.0f);
    for (float perspective : {1.0f, 30.0f}) {
        Camera& camera = manager->camera();
        camera.snapNextChange();
        camera.elevation.setTarget(0);
        camera.perspective.setTarget(perspective);
        frames(1);
        Vector3 top = manager->project(Vector3(0, 0, halfHeight));
        EXPECT_NEAR(top.y, 300, 0.5f) << "perspective " << perspective;
        EXPECT_NEAR(top.x, 0, 0.5f);

        // Twice the scale, half the angle of view.
        const float halfAngle = std::atan(halfHeight / camera.distance());
        camera.fieldOfViewScale.setTarget(2);
        frames(1);
        // The tangent of an angle is more than twice that of its half, so the expected height is a
        // little over 600, not exactly double.
        EXPECT_NEAR(manager->project(Vector3(0, 0, halfHeight)).y, 300 * std::tan(halfAngle) / std::tan(halfAngle / 2),
                    0.5f);
        // Both passes share one camera. Without this return to 1 the second perspective would be
        // measured at twice the scale.
        camera.fieldOfViewScale.snap();
        camera.fieldOfViewScale.setTarget(1);
    }
}

TEST_F(PictureManager, FocusLeansTheLookAtPointInOverTenFramesAndBackOverTwenty)
{
    Camera& camera = manager->camera();
    camera.snapNextChange();
    camera.target.setTargetXYZ(0, 0, 0);
    const Vector3 point(4000, 0, 0);
    for (int32_t i = 0; i < 10; ++i) {
        // Repeated in every sub-step of the lean; once the calls stop, the weight falls again.
        camera.focusOn(point);
        frames(1);
    }
    EXPECT_FLOAT_EQ(camera.focusWeight(), 1.0f);
    Vector3 focus;
    camera.focusPoint(focus);
    expectVector(camera.lookAt(), focus.x * 0.0025f, focus.y * 0.0025f, focus.z * 0.0025f);
    EXPECT_GT(focus.x, 0);

    // One sub-step short of the twenty, some weight must be left. The check against 0 after the
    // next one leaves no room for a rounding remainder.
    frames(19);
    EXPECT_GT(camera.focusWeight(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(camera.focusWeight(), 0.0f);
    expectVector(camera.lookAt(), 0, 0, 0);
}

TEST_F(PictureManager, AShakeFlipsAndDecaysEveryThirdSubStep)
{
    Camera& camera = manager->camera();
    frames(2); // the next sub-step is the game's third, number 2
    camera.setShake(100);
    frames(1);
    // The shake moves the look-at point.
    expectVector(camera.lookAt(), 0, 0, 100 * 0.0025f);
    expectVector(camera.shake(), 0, 0, 100);
    // The change multiplies the shake by -0.8: 100 becomes -80 here and 64 three sub-steps later.
    frames(1);
    expectVector(camera.shake(), 0, 0, -80);
    frames(3);
    expectVector(camera.shake(), 0, 0, 64);

    camera.setShake(1);
    // Three sub-steps include one change, which leaves a length of 0.8. Applied, it would move the
    // look-at point by 0.002 world units, twice the tolerance, so the check below would notice it.
    frames(3);
    // A shake of length 1 or less is not seen.
    expectVector(camera.lookAt(), 0, 0, 0);
}

TEST_F(PictureManager, BillboardsFaceTheCameraTheYawOneUpright)
{
    Camera& camera = manager->camera();
    camera.snapNextChange();
    camera.azimuth.setTarget(30);
    camera.elevation.setTarget(45);
    frames(1);
    Vector3 direction;
    direction.setSub(camera.lookAt(), camera.eye());
    direction.normalize();

    // The view's depth axis goes along the view direction, its up axis
    // stays world up for the yaw billboard.
    Vector3 depth;
    manager->fullBillboard().transformDirection(&depth, Vector3(0, 0, 1));
    Vector3 across;
    // The cross product of parallel vectors is zero, whichever way along the line they point.
    across.setCross(depth, direction);
    EXPECT_NEAR(across.length(), 0, 1e-4f);
    Vector3 up;
    manager->yawBillboard().transformDirection(&up, Vector3(0, 1, 0));
    expectVector(up, 0, 0, 1, 1e-4f);
    manager->yawBillboard().transformDirection(&depth, Vector3(0, 0, 1));
    EXPECT_NEAR(depth.z, 0, 1e-4f);

    // Straight down there is no yaw: the last one stays.
    Tarvik::Math::Matrix34 yaw = manager->yawBillboard();
    camera.elevation.snap();
    camera.elevation.setTarget(90);
    // The azimuth moves from 30 to 0 too, so a yaw taken from the angle instead of the view
    // direction would change the matrix.
    camera.azimuth.snap();
    camera.azimuth.setTarget(0);
    frames(1);
    EXPECT_EQ(manager->yawBillboard(), yaw);
}

TEST_F(PictureManager, TheFadeCoversTheFrameAndTheSkipFlagDrawsNothing)
{
    graphics.beginDraw();
    // Drops what beginDraw recorded before the first check.
    takeCalls();
    manager->endFrame();
    // The last number counts triangles, two for a rectangle. Further down, the rectangle and the
    // fade share one call with four.
    EXPECT_EQ(draws(), std::vector<std::string>{"DrawPrimitive 4 0 2"}) << "the black fade at 255";

    manager->setFade(0);
    manager->endFrame();
    EXPECT_TRUE(draws().empty()) << "no fade, nothing queued";

    manager->setFade(128);
    manager->addScreenRectangle(0, 0, 400, 300, 0xff00ff00u, 256);
    manager->endFrame();
    EXPECT_EQ(draws(), std::vector<std::string>{"DrawPrimitive 4 0 4"}) << "the rectangle, then the fade";

    manager->setSkipping(true);
    manager->addTriangles(7);
    manager->beginFrame();
    EXPECT_EQ(manager->triangleCount(), 7) << "a skipped sub-step keeps counting";
    manager->addScreenRectangle(0, 0, 400, 300, 0xff00ff00u, 0);
    manager->endFrame();
    EXPECT_TRUE(draws().empty());
    manager->setSkipping(false);
    manager->beginFrame();
    EXPECT_EQ(manager->triangleCount(), 0);
    // Clears what is left of the fade of 128, which would otherwise draw a rectangle of its own.
    manager->setFade(0);
    manager->endFrame();
    EXPECT_TRUE(draws().empty()) << "the skipped rectangle was never queued";
    graphics.endDraw();
}

} // namespace
