/*
 * Checks how a hat angle, counted in hundredths of a degree clockwise from up, becomes four button
 * bytes in the order up, down, left, right, using one table with rows on both sides of each
 * boundary.
 */
#include "HatButtons.h"

#include <gtest/gtest.h>

namespace {

struct HatCase {
    std::uint32_t pov;
    bool up, down, left, right;
};

TEST(HatButtonsTest, EachDirectionCoversAHundredAndThirtyFiveDegrees)
{
    // Each direction spans 13500 values and overlaps the next by 4500, which makes the diagonals:
    // right holds from 2251 to 15750 and up ends at 6750, so 4500 gives both. The last three rows
    // share the low word 0xFFFF and expect no direction.
    const HatCase cases[] = {
        {0, true, false, false, false},
        {2250, true, false, false, false},
        {2251, true, false, false, true},
        {4500, true, false, false, true},
        {6750, true, false, false, true},
        {6751, false, false, false, true},
        {9000, false, false, false, true},
        {11250, false, false, false, true},
        {11251, false, true, false, true},
        {15750, false, true, false, true},
        {15751, false, true, false, false},
        {18000, false, true, false, false},
        {20250, false, true, false, false},
        {20251, false, true, true, false},
        {24750, false, true, true, false},
        {24751, false, false, true, false},
        {29250, false, false, true, false},
        {29251, true, false, true, false},
        {33750, true, false, true, false},
        {33751, true, false, false, false},
        {35999, true, false, false, false},
        {0xFFFFu, false, false, false, false},
        {0xFFFFFFFFu, false, false, false, false},
        {0x0001FFFFu, false, false, false, false},
    };
    for (const HatCase& c : cases) {
        // Starting from 9, a byte left unwritten matches neither 0 nor 1.
        std::uint8_t buttons[4] = {9, 9, 9, 9};
        Tarvik::Input::setHatButtons(c.pov, buttons);
        EXPECT_EQ(buttons[0], c.up ? 1 : 0) << c.pov;
        EXPECT_EQ(buttons[1], c.down ? 1 : 0) << c.pov;
        EXPECT_EQ(buttons[2], c.left ? 1 : 0) << c.pov;
        EXPECT_EQ(buttons[3], c.right ? 1 : 0) << c.pov;
    }
}

} // namespace
