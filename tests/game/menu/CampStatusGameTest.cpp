#include "GameDriver.h"
#include "ShotReference.h"
#include "TitlePlayer.h"

#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "menu/CampMenu.h"
#include "menu/Intermission.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The camp's status screen, while it is open.
const Intermission::Status* statusScreen()
{
    PlayState* state = Sequence::instance() ? Sequence::instance()->runningPlayState() : nullptr;
    const auto* camp = state ? dynamic_cast<const CampMenu*>(state->campMenu()) : nullptr;
    return camp ? dynamic_cast<const Intermission::Status*>(camp->screen()) : nullptr;
}

// A new game: c opens the camp, ステータス asks for a member, x on the
// heroine shows her window with its values, skills and equipment; x turns
// to her abilities, z closes the window and the member is asked for again,
// and z there leaves the status screen.
TEST(CampStatusGame, TheHeroinesWindowTurnsToHerAbilitiesAndClosesBackToTheChoice)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.chooseVillageStart();
    TitlePlayer camp(driver, title.next() + 30);
    camp.press(Buttons::kSkip);
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // ステータス
    camp.decide(); // the heroine
    bool windowShown = false;
    driver.at(camp.next(), [&] { windowShown = statusScreen() && statusScreen()->statusWindow(); });
    camp.wait(4);
    driver.screenshot(camp.next(), "values.bmp");
    camp.decide(); // the abilities
    camp.wait(4);
    driver.screenshot(camp.next(), "abilities.bmp");
    camp.press(Buttons::kCancel);
    camp.wait(4);
    bool choosingAgain = false;
    // The frame before the next press.
    driver.at(camp.next() - 1, [&] {
        choosingAgain = statusScreen() && !statusScreen()->statusWindow() && !statusScreen()->member();
    });
    camp.press(Buttons::kCancel);
    bool left = true;
    driver.at(camp.next(), [&] { left = !statusScreen(); });
    driver.setFrameLimit(camp.next() + 2);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(choosingAgain) << "z closes the window and asks for a member again";
    EXPECT_TRUE(left) << "z on the member choice leaves the status screen";
    expectShotLooksLike(driver, "values", MENU_REFERENCE_DIR, "status-values");
    expectShotLooksLike(driver, "abilities", MENU_REFERENCE_DIR, "status-abilities");
}

} // namespace
