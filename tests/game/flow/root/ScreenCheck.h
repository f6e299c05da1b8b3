#pragma once

#include "GameDriver.h"

#include <gtest/gtest.h>

#include <string>

// What the player saw in a screenshot of the run folder against
// reference/<name>.ppm: the capture shrunk to blocks of 20 x 20 pixels, at
// most 12 blocks with a channel more than 24 away. A differing run leaves its
// blocks as <name>.actual.ppm in the run folder (kept with GAME_DRIVER_KEEP=1)
// to be looked at and, once right, taken as the reference.
inline void expectScreenLike(const GameDriver& driver, const std::string& shot, const std::string& name)
{
    const GameDriver::Image image = driver.readImage(shot);
    ASSERT_EQ(image.width, 800) << shot;
    const GameDriver::Image blocks = image.shrunk(20);
    const GameDriver::Image reference = GameDriver::Image::readPpm(FLOW_REFERENCE_DIR "/" + name + ".ppm");
    const int differing = blocks.differingPixels(reference, 24);
    if (differing > 12) {
        blocks.writePpm((driver.folder() / (name + ".actual.ppm")).string());
    }
    EXPECT_LE(differing, 12) << name << ": of " << blocks.width * blocks.height << " blocks";
}
