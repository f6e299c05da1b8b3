#include "GameDriver.h"
#include "TitlePlayer.h"

#include "battle/Member.h"
#include "field/site/FieldSite.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "menu/CampMenu.h"
#include "menu/Intermission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PlayState* playState()
{
    return Sequence::instance() ? Sequence::instance()->runningPlayState() : nullptr;
}

// The heroine's six equipment slots by the tools' full names.
std::vector<std::string> heroineEquipment()
{
    std::vector<std::string> names;
    const PlayState* state = playState();
    const Member* heroine = state ? state->party().slot(0).member : nullptr;
    for (int32_t i = 0; heroine && i < Member::kEquipmentSlots; ++i) {
        names.push_back(heroine->equipment[i] ? heroine->equipment[i]->fullName.text() : "");
    }
    return names;
}

// A new game takes the inn's key from the village's chest and walks into
// the inn, where the camp menu saves. There c opens the camp; the sword
// comes off the first weapon slot into the bag and goes onto the second;
// the game is saved from the camp, the title is called back and the save
// loaded: the heroine wears what she wore when it was saved.
TEST(CampGame, EquipmentChangedInTheCampComesBackWithTheSave)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.choose(0);
    const int s = title.next();
    driver.press(Buttons::kDown, s + 30);
    driver.press(Buttons::kDecide, s + 40);
    driver.press(Buttons::kDecide, s + 44);
    driver.hold(Buttons::kRight, s + 50, 3 * 16 + 1);

    TitlePlayer camp(driver, s + 200);
    std::string mapAtCamp;
    driver.at(s + 199, [&] {
        const auto* site = playState() ? static_cast<const FieldSite*>(playState()->site()) : nullptr;
        mapAtCamp = site ? site->mapFile().text() : "";
    });
    camp.press(Buttons::kSkip);
    bool campOpen = false;
    std::vector<std::string> before;
    driver.at(camp.next(), [&] { campOpen = playState() && playState()->campMenu(); });
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.down(1);
    camp.decide(); // 装備
    camp.decide(); // the heroine
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // her first weapon slot
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // はずす
    camp.down(1);
    camp.decide(); // the second weapon slot
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.down(1);
    camp.decide(); // the sword, back from the bag
    driver.at(camp.next(), [&] { before = heroineEquipment(); });
    camp.press(Buttons::kCancel);
    camp.press(Buttons::kCancel);
    camp.down(5);
    camp.decide(); // セーブ
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide();
    bool saved = false;
    driver.at(camp.next() + 2, [&] { saved = driver.exists("savedata/0.sav"); });
    camp.press(Buttons::kCancel);
    camp.press(Buttons::kCancel);
    camp.press(Buttons::kReturnToTitle);

    TitlePlayer again(driver, camp.next() + 2);
    again.showMenu();
    again.decide(); // ロード
    again.wait(TitlePlayer::kMenuInputDelay);
    again.decide();
    bool loaded = false;
    std::vector<std::string> after;
    driver.at(again.next() + 2, [&] {
        loaded = playState() && playState()->isLoaded();
        after = heroineEquipment();
    });
    driver.setFrameLimit(again.next() + 4);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_EQ(mapAtCamp, "world/inn");
    EXPECT_TRUE(campOpen) << "c opens the camp menu";
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before[0], "") << "the first weapon slot is empty";
    EXPECT_EQ(before[1], "木の剣");
    EXPECT_TRUE(saved);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(after, before);
}

} // namespace
