#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs without message boxes, and without a screen or a
// sound card unless the caller chose drivers of its own.
int main(int argc, char** argv)
{
    setenv("TARVIK_NO_MESSAGE_BOX", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
