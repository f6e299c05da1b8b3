#pragma once

#include "GameDriver.h"

#include <gtest/gtest.h>

#include <string>

// What the player saw in a screenshot of the run (shot + ".bmp", 800 pixels
// wide) against its reference (reference + ".ppm" in the folder): the
// capture shrunk to blocks of 20 x 20 pixels, at most 12 blocks with a
// channel more than 24 away; the frame-rate digits at the lower left differ
// from run to run. A differing run leaves its blocks as reference +
// ".actual.ppm" in the run folder (kept with GAME_DRIVER_KEEP=1) to be
// looked at and, once right, taken as the reference.
inline void expectShotLooksLike(const GameDriver& driver, const std::string& shot, const std::string& folder,
                                const std::string& reference)
{
    const GameDriver::Image image = driver.readImage(shot + ".bmp");
    ASSERT_EQ(image.width, 800) << shot;
    const GameDriver::Image blocks = image.shrunk(20);
    const GameDriver::Image expected = GameDriver::Image::readPpm(folder + "/" + reference + ".ppm");
    const int differing = blocks.differingPixels(expected, 24);
    if (differing > 12) {
        blocks.writePpm((driver.folder() / (reference + ".actual.ppm")).string());
    }
    EXPECT_LE(differing, 12) << reference << ": of " << blocks.width * blocks.height << " blocks";
}
