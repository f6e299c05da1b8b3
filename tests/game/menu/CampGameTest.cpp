#include "GameDriver.h"
#include "TitlePlayer.h"

#include "member/Member.h"
#include "field/site/FieldSite.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "database/Database.h"
#include "database/ToolTable.h"
#include "foundation/configuration/Buttons.h"
#include "menu/CampMenu.h"
#include "menu/Intermission.h"
#include "interface/gui/SystemPictures.h"
#include "interface/sound/SoundEffect.h"
#include "interface/sound/SoundEffectList.h"
#include "interface/sound/SoundEffectQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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
// the inn; the frame by which the party stands inside.
int walkIntoTheInn(GameDriver& driver)
{
    TitlePlayer title(driver);
    title.chooseVillageStart();
    const int s = title.next();
    driver.press(Buttons::kDown, s + 30);
    driver.press(Buttons::kDecide, s + 40);
    driver.press(Buttons::kDecide, s + 44);
    driver.hold(Buttons::kRight, s + 50, 3 * 16 + 1);
    return s + 200;
}

// On the camp's main screen just opened: the heroine's equipment, and her
// sword off the first weapon slot into the bag.
void takeOffTheSword(TitlePlayer& camp)
{
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.down(1);
    camp.decide(); // 装備
    camp.decide(); // the heroine
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // her first weapon slot
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // はずす
}

// In the inn, where the camp menu saves, c opens the camp; the sword
// comes off the first weapon slot into the bag and goes onto the second;
// the game is saved from the camp, the title is called back and the save
// loaded: the heroine wears what she wore when it was saved.
TEST(CampGame, EquipmentChangedInTheCampComesBackWithTheSave)
{
    GameDriver driver;
    const int inside = walkIntoTheInn(driver);
    TitlePlayer camp(driver, inside);
    std::string mapAtCamp;
    driver.at(inside - 1, [&] {
        const auto* site = playState() ? static_cast<const FieldSite*>(playState()->site()) : nullptr;
        mapAtCamp = site ? site->mapFile().text() : "";
    });
    camp.press(Buttons::kSkip);
    bool campOpen = false;
    std::vector<std::string> before;
    driver.at(camp.next(), [&] { campOpen = playState() && playState()->campMenu(); });
    takeOffTheSword(camp);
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

// The bag's count of the tool and the money, as the play state holds them.
struct Purse {
    int32_t swords = -1;
    int32_t herbs = -1;
    int32_t money = -1;
};

Purse purse()
{
    Purse seen;
    const PlayState* state = playState();
    if (!state) {
        return seen;
    }
    const Database::ToolTable& tools = Database::instance()->tools();
    seen.swords = state->bag().count(tools.find("木の剣"));
    seen.herbs = state->bag().count(tools.find("薬草"));
    seen.money = state->variables().integerValue("score");
    return seen;
}

// The system sounds that start in each frame: an own voice that was silent
// the frame before and plays now, or a voice more in the sound-effect queue.
class SoundWatch {
public:
    explicit SoundWatch(GameDriver& driver)
    {
        driver.everyFrame([this](int frame) { look(frame); });
    }
    // "frame name" for each start from `from` to `to`.
    std::vector<std::string> startsIn(int from, int to) const
    {
        std::vector<std::string> out;
        for (const auto& [frame, name] : mStarts) {
            if (frame >= from && frame <= to) {
                out.push_back(std::to_string(frame) + " " + name);
            }
        }
        return out;
    }

private:
    void look(int frame)
    {
        SystemPictures* pictures = SystemPictures::instance();
        SoundEffectQueue* queue = SoundEffectQueue::instance();
        if (!pictures || !queue) {
            return;
        }
        SoundEffectList& sounds = pictures->sounds();
        mPlaying.resize(static_cast<size_t>(sounds.count()), false);
        for (int32_t i = 0; i < sounds.count(); ++i) {
            const Tarvik::Sound::Player& voice = sounds.at(i)->ownVoice();
            const bool playing = voice && voice.isPlaying();
            if (playing && !mPlaying[size_t(i)]) {
                mStarts.emplace_back(frame, sounds.at(i)->name().text());
            }
            mPlaying[size_t(i)] = playing;
        }
        if (queue->added() > mQueued) {
            mStarts.emplace_back(frame, "a queued voice");
        }
        mQueued = queue->added();
    }

    std::vector<bool> mPlaying;
    int64_t mQueued = 0;
    std::vector<std::pair<int, std::string>> mStarts;
};

// In the inn the camp takes the heroine's sword off; bumping into the
// innkeeper and choosing "買い物をする" opens his shop, which buys the sword
// for a quarter of its price and sells a herb for the money, both without a
// sound: only a cancel sounds there, "cursorCancel" (unless the last one
// still plays).
TEST(CampGame, TheInnkeeperBuysTheSwordTakenOffInTheCampAndSellsAHerb)
{
    GameDriver driver;
    SoundWatch sounds(driver);
    std::vector<std::string> cancels;
    const auto cancelInShop = [&](TitlePlayer& player) {
        cancels.push_back(std::to_string(player.next()) + " cursorCancel");
        player.press(Buttons::kCancel);
    };
    TitlePlayer player(driver, walkIntoTheInn(driver));
    player.press(Buttons::kSkip);
    takeOffTheSword(player);
    for (int i = 0; i < 4; ++i) {
        player.press(Buttons::kCancel);
    }
    player.wait(10);
    Purse taken;
    driver.at(player.next(), [&] { taken = purse(); });
    // The innkeeper stands three cells on; the walk bumps into him.
    driver.hold(Buttons::kLeft, player.next(), 3 * 16 + 1);
    player.wait(70);
    player.decide(); // his greeting
    player.wait(20);
    player.down(1);
    player.decide(); // 買い物をする
    const int shopOpen = player.next();
    player.wait(20 + TitlePlayer::kMenuInputDelay);
    player.down(1);
    player.decide(); // 売る
    player.wait(TitlePlayer::kMenuInputDelay);
    player.decide(); // the sword
    Purse sold;
    driver.at(player.next() + 2, [&] { sold = purse(); });
    player.wait(4);
    cancelInShop(player);
    player.wait(4);
    player.up(1);
    player.decide(); // 買う
    player.wait(TitlePlayer::kMenuInputDelay);
    player.decide(); // the herb
    Purse bought;
    driver.at(player.next() + 2, [&] { bought = purse(); });
    player.wait(4);
    cancelInShop(player);
    player.wait(4);
    player.down(2);
    player.decide(); // さよなら
    const int shopClosed = player.next();
    player.wait(30);
    // The shop is over: c opens the camp on the field again.
    player.press(Buttons::kSkip);
    bool campOpen = false;
    driver.at(player.next() + 2, [&] { campOpen = playState() && playState()->campMenu(); });
    driver.setFrameLimit(player.next() + 4);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_EQ(taken.swords, 1) << "the sword taken off is in the bag";
    EXPECT_EQ(taken.money, 20) << "what a new game starts with";
    EXPECT_EQ(sold.swords, 0);
    EXPECT_EQ(sold.money, 30) << "a quarter of its price of 40";
    EXPECT_EQ(bought.herbs, 1);
    EXPECT_EQ(bought.money, 22) << "the herb costs 8";
    EXPECT_TRUE(campOpen);
    EXPECT_FALSE(sounds.startsIn(0, shopOpen).empty()) << "the watch hears the camp's cancels";
    for (const std::string& start : sounds.startsIn(shopOpen, shopClosed)) {
        EXPECT_NE(std::find(cancels.begin(), cancels.end(), start), cancels.end()) << start;
    }
}

} // namespace
