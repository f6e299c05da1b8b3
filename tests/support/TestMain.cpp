#include "GameSwitches.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs with none of the caller's game switches (each test
// sets those it needs), without message boxes, and without a screen or a
// sound card unless the caller chose drivers of its own. What the game and
// the GL driver cache goes to the build tree's folder, never to the user's
// cache folder, however the program was started; so does a log file, were a
// test to keep one.
//
// The software rasteriser under the offscreen device draws in the test's own
// thread unless the caller asks otherwise: ctest runs several programs at once
// anyway, and the rasteriser's worker threads, crowded onto few cores, now and
// then crash LeakSanitizer's exit check after every test has passed.
int main(int argc, char** argv)
{
    GameSwitches::clear();
    setenv("TARVIK_NO_MESSAGE_BOX", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("XDG_CACHE_HOME", TARVIK_TEST_CACHE_HOME, 1);
    setenv("XDG_STATE_HOME", TARVIK_TEST_STATE_HOME, 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
