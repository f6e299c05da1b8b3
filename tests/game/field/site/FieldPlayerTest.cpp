/*
 * Checks the field player's pure rules with plain numbers, no field or map being built: the cell a
 * direction button leads to, the frames a step lasts, and which save mode applies.
 */
#include "field/site/FieldPlayer.h"

#include "database/Site.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins both out-parameters as "dx,dy", so one comparison covers the pair and a failure prints it
// whole.
std::string step(int32_t button, int32_t angle)
{
    int32_t dx = 0;
    int32_t dy = 0;
    FieldPlayer::stepOf(button, angle, dx, dy);
    return std::to_string(dx) + "," + std::to_string(dy);
}

} // namespace

// Up walks away from the camera whichever way it looks: the four buttons'
// cells at every camera step, and steps beyond one turn either way.
TEST(FieldPlayerTest, TheDirectionButtonsWalkRelativeToTheCamera)
{
    struct Case {
        int32_t angle;
        const char* up;
        const char* right;
        const char* down;
        const char* left;
    };
    // Twelve angles make a turn, and three neighbours share a direction: 1 to 3, 4 to 6, 7 to 9,
    // 10 to 12. Outside values wrap: 30 - 24 gives 6's row, -3 + 12 gives 9's, where a bare C++
    // remainder would stay negative.
    const Case cases[] = {
        {0, "-1,0", "0,1", "1,0", "0,-1"},  {1, "0,-1", "-1,0", "0,1", "1,0"},  {2, "0,-1", "-1,0", "0,1", "1,0"},
        {3, "0,-1", "-1,0", "0,1", "1,0"},  {4, "1,0", "0,-1", "-1,0", "0,1"},  {5, "1,0", "0,-1", "-1,0", "0,1"},
        {6, "1,0", "0,-1", "-1,0", "0,1"},  {7, "0,1", "1,0", "0,-1", "-1,0"},  {8, "0,1", "1,0", "0,-1", "-1,0"},
        {9, "0,1", "1,0", "0,-1", "-1,0"},  {10, "-1,0", "0,1", "1,0", "0,-1"}, {11, "-1,0", "0,1", "1,0", "0,-1"},
        {12, "-1,0", "0,1", "1,0", "0,-1"}, {-3, "0,1", "1,0", "0,-1", "-1,0"}, {-1, "-1,0", "0,1", "1,0", "0,-1"},
        {30, "1,0", "0,-1", "-1,0", "0,1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(step(0, c.angle), c.up) << "angle " << c.angle;
        EXPECT_EQ(step(1, c.angle), c.right) << "angle " << c.angle;
        EXPECT_EQ(step(2, c.angle), c.down) << "angle " << c.angle;
        EXPECT_EQ(step(3, c.angle), c.left) << "angle " << c.angle;
    }
}

TEST(FieldPlayerTest, AStepTakesFifteenFramesOrTwentyTwoWhileCancelIsHeld)
{
    EXPECT_EQ(FieldPlayer::stepFrames(false), 15);
    EXPECT_EQ(FieldPlayer::stepFrames(true), 22);
}

TEST(FieldPlayerTest, TheMapDocumentsSaveModeComesBeforeTheSites)
{
    Database::Site site;
    // Differs from both the map's 2 and the fallback 0, so each result shows its source.
    site.save = 1;
    EXPECT_EQ(FieldPlayer::saveMode(2, &site), 2);
    // A map mode of 0 defers to the site; without a site the result stays 0.
    EXPECT_EQ(FieldPlayer::saveMode(0, &site), 1);
    EXPECT_EQ(FieldPlayer::saveMode(0, nullptr), 0);
}
