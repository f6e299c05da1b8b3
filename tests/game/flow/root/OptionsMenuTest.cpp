#include "GameDriver.h"
#include "TitlePlayer.h"

#include "flow/OptionsMenu.h"
#include "flow/TitleScreen.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/text/String.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testing::HasSubstr;
using testing::Not;

OptionsMenu* options()
{
    TitleScreen* title = TitlePlayer::title();
    return title ? title->optionsMenu() : nullptr;
}

std::string lineText(int32_t line)
{
    String scratch(64);
    return options() ? options()->lineText(line, scratch) : "";
}

std::string valueOfRow(int32_t row)
{
    String scratch(16);
    return options() ? options()->row(row).valueText(scratch) : "";
}

// Opens "設定" from the title; the page takes its first press two frames
// after the decision.
TitlePlayer openOptions(GameDriver& driver)
{
    TitlePlayer player(driver);
    player.choose(1);
    return player;
}

// The cursor and the values wrap at both ends; leaving by the first line
// drops every change and writes nothing.
TEST(OptionsMenu, WrapsAndLeavesWithoutSaving)
{
    GameDriver driver;
    TitlePlayer player = openOptions(driver);
    std::string padLabel;
    std::string firstLine;
    int32_t cursorAfterUp = -1;
    driver.at(player.next() - 1, [&] {
        padLabel = options()->row(11).label();
        firstLine = lineText(0);
    });
    player.up(1);
    driver.at(player.next() - 1, [&] { cursorAfterUp = options()->cursor(); });
    player.down(1 + 7); // back to line 0, then to 画面サイズ (800x600)
    player.press(Buttons::kRight);
    player.press(Buttons::kRight);
    player.press(Buttons::kRight);
    std::string sizeAfterWrap;
    std::string changedLine;
    driver.at(player.next() - 1, [&] {
        sizeAfterWrap = valueOfRow(3);
        changedLine = lineText(0);
    });
    player.down(6); // BGMボリューム, at 3
    for (int i = 0; i < 4; ++i) {
        player.press(Buttons::kLeft);
    }
    std::string volumeAfterWrap;
    driver.at(player.next() - 1, [&] { volumeAfterWrap = valueOfRow(9); });
    player.up(13);
    player.decide();
    bool closed = false;
    driver.at(player.next(), [&] { closed = TitlePlayer::title() && !options(); });
    driver.setFrameLimit(player.next() + 2);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_EQ(padLabel, "パッド（接続なし）") << "no joystick here";
    EXPECT_EQ(firstLine, "もどる");
    EXPECT_EQ(cursorAfterUp, 16) << "up on the first line selects the last";
    EXPECT_EQ(sizeAfterWrap, "640x480") << "right past 1280x960";
    EXPECT_EQ(changedLine, "保存せずもどる");
    EXPECT_EQ(volumeAfterWrap, "10") << "left past 0";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(driver.exists("config.ini"));
}

// "画面サイズ" one step right and "保存": config.ini holds the new size,
// while the running window keeps the size it opened with.
TEST(OptionsMenu, SavesTheWindowSize)
{
    GameDriver driver;
    TitlePlayer player = openOptions(driver);
    player.down(7);
    player.press(Buttons::kRight);
    player.up(6);
    player.decide();
    int32_t width = 0;
    std::string firstLine;
    driver.at(player.next(), [&] {
        width = Configuration::instance().screenWidth();
        firstLine = lineText(0);
    });
    driver.setFrameLimit(player.next() + 2);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_THAT(driver.readFile("config.ini"), HasSubstr("windowSize 2;"));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(firstLine, "もどる") << "saved: nothing left to drop";
}

// "デフォルト" changes only the working copy; "保存" then writes the defaults.
TEST(OptionsMenu, SavesTheDefaults)
{
    GameDriver driver;
    driver.writeFile("config.ini", "BGMVolume 7;\r\nFPS 0;\r\n");
    TitlePlayer player = openOptions(driver);
    player.down(2);
    player.decide();
    int32_t volumeBeforeSave = -1;
    std::string volumeShown;
    driver.at(player.next() - 1, [&] {
        volumeBeforeSave = Configuration::instance().BGMVolume.value();
        volumeShown = valueOfRow(9);
    });
    player.up(1);
    player.decide();
    driver.setFrameLimit(player.next() + 2);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_EQ(volumeBeforeSave, 7);
    EXPECT_EQ(volumeShown, "3");
    const std::string saved = driver.readFile("config.ini");
    EXPECT_THAT(saved, HasSubstr("BGMVolume 3;"));
    EXPECT_THAT(saved, HasSubstr("FPS 1;"));
}

// "キー配置" opens the pad window, which counts as a change; "戻る" closes
// it. Without a joystick no binding changes.
TEST(OptionsMenu, KeyLayoutOpensAndCloses)
{
    GameDriver driver;
    TitlePlayer player = openOptions(driver);
    player.down(3);
    player.decide();
    bool open = false;
    driver.at(player.next(), [&] { open = options()->isKeyLayoutOpen(); });
    player.wait(TitlePlayer::kMenuInputDelay);
    player.decide();
    bool closed = false;
    std::string firstLine;
    driver.at(player.next(), [&] {
        closed = !options()->isKeyLayoutOpen();
        firstLine = lineText(0);
    });
    driver.setFrameLimit(player.next() + 2);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed);
    EXPECT_EQ(firstLine, "保存せずもどる");
}

} // namespace

namespace {

// Cancel backs out from anywhere: on a binding row of the pad window x does
// nothing and z closes it; on the page, z leaves it from a value row and
// drops the change made there.
TEST(OptionsMenu, CancelLeavesThePadWindowAndThePage)
{
    GameDriver driver;
    TitlePlayer player = openOptions(driver);
    player.down(3);
    player.decide();
    player.wait(TitlePlayer::kMenuInputDelay);
    player.down(2);
    player.decide();
    bool openAfterDecide = false;
    driver.at(player.next() - 1, [&] { openAfterDecide = options()->isKeyLayoutOpen(); });
    player.press(Buttons::kCancel);
    bool closedByCancel = false;
    driver.at(player.next() - 1, [&] { closedByCancel = options() && !options()->isKeyLayoutOpen(); });
    player.down(6); // ウェイト
    player.press(Buttons::kRight);
    player.press(Buttons::kCancel);
    bool left = false;
    int32_t vsync = -1;
    driver.at(player.next(), [&] {
        left = TitlePlayer::title() && !options();
        vsync = Configuration::instance().VSync.value();
    });
    driver.setFrameLimit(player.next() + 2);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(openAfterDecide) << "x on a binding row";
    EXPECT_TRUE(closedByCancel);
    EXPECT_TRUE(left);
    EXPECT_EQ(vsync, 1) << "the change was dropped";
    EXPECT_FALSE(driver.exists("config.ini"));
}

} // namespace
