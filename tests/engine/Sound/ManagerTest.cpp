#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Sound/Player.h"
#include "Tarvik/Threading/Sleep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Tarvik::Sound::Manager;
using Tarvik::Sound::Player;

TEST(SoundManagerDeathTest, CreatingTheManagerTwiceFails)
{
    EXPECT_EXIT(
        {
            Manager::create(nullptr);
            Manager::create(nullptr);
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), testing::HasSubstr("!gManagerImpl"));
}

// On the test machines the device is SDL's dummy driver; its callback still
// runs the mix, so a streaming ring moves on.
TEST(SoundManagerTest, PlaysThroughTheDeviceAndComesDownAgain)
{
    for (int round = 0; round < 2; ++round) {
        Manager::create(nullptr);
        {
            Player ring = Player::create(16, 16384, 44100, 1);
            ring.play(true);
            for (int i = 0; i < 20000 && ring.position() == 0; ++i) {
                Tarvik::Threading::sleep(1);
            }
            EXPECT_NE(ring.position(), 0);
        }
        Manager::destroy();
    }
}
