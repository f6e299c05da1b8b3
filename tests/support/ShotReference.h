#pragma once

#include "GameDriver.h"

#include <gtest/gtest.h>

#include <string>

// A screenshot of the run (shot + ".bmp") against its reference (reference
// + ".ppm" in the folder), in blocks of 20 x 20 pixels with a tolerance: the
// frame-rate digits at the lower left differ from run to run. A differing
// run leaves its blocks beside the shot, as reference + ".actual.ppm".
inline void expectShotLooksLike(const GameDriver& driver, const std::string& shot, const std::string& folder,
                                const std::string& reference)
{
    const GameDriver::Image blocks = driver.readImage(shot + ".bmp").shrunk(20);
    ASSERT_FALSE(blocks.empty()) << shot;
    const GameDriver::Image expected = GameDriver::Image::readPpm(folder + "/" + reference + ".ppm");
    const int differing = blocks.differingPixels(expected, 24);
    if (differing > 12) {
        blocks.writePpm((driver.folder() / (reference + ".actual.ppm")).string());
    }
    EXPECT_LE(differing, 12) << reference << ": of " << blocks.width * blocks.height << " blocks";
}
