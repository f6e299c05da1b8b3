/*
 * Runs the save dialog against real files in a temporary folder and checks the rows, the cursor,
 * the files written and the notice shown on failure. Given a play state, the dialog saves into the
 * chosen slot and stays open; given null, it reports the chosen slot and leaves it to the caller
 * to fetch the save with loadSelected. The clock is pinned to gNow, so a test decides which save
 * is the newest by setting the minute.
 */
#include "FakePlayState.h"
#include "InterfaceFixture.h"
#include "KeyFeed.h"

#include "foundation/files/NpFile.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "interface/menu/Widget.h"
#include "interface/save/SaveMenu.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "platform/system/LocalTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Global because the time source is set as a plain function pointer, which cannot carry a fixture
// along.
platform::LocalTime gNow;

platform::LocalTime pinnedTime()
{
    return gNow;
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The dialog over the recording device, its saves in a folder of the test's
// own that is the working folder meanwhile, stamped with a time the test sets.
class SaveMenuTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // mkdtemp replaces the X's in place, so the pattern holds the real folder name afterwards.
        std::string pattern = testing::TempDir() + "save-menu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        // This fixture never calls useDataTree, so the base class knows nothing of these two
        // managers, and TearDown here has to destroy them itself.
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        gNow = platform::LocalTime{2026, 12, 15, 9, 5, 0};
        platform::setLocalTimeSource(&pinnedTime);
    }

    void TearDown() override
    {
        platform::setLocalTimeSource(nullptr);
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        // Step out of the folder before it is removed, or the process would be left without a
        // valid working folder.
        std::filesystem::current_path(mPrevious);
        // With an error code remove_all does not throw, so a failed clean-up cannot break the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        InterfaceTest::TearDown();
    }

    // The minute stays in gNow afterwards and also stamps later saves until it is set again. A
    // failed assertion here leaves only this helper; the test itself goes on.
    static void save(int32_t slot, int32_t minute, const FakePlayState& state = FakePlayState())
    {
        gNow.minute = minute;
        SaveDocument document;
        document.build(*state.handle());
        ASSERT_TRUE(document.write(slot));
    }

    // Drawn often enough that the dialog takes input.
    static void open(SaveMenu& menu, const PlayState* state)
    {
        for (int32_t i = 0; i < MenuWindow::kInputDelay; ++i) {
            EXPECT_EQ(menu.update(state), SaveMenu::kOpen);
        }
    }

    // A step with the key pressed and the dialog's answer, then the release.
    static int32_t pressOnce(SaveMenu& menu, const PlayState* state, int key)
    {
        press(key);
        step();
        const int32_t result = menu.update(state);
        release(key);
        step();
        // The dialog runs through the key-up step as well; its answer there is dropped, and the
        // one given on the press is returned.
        menu.update(state);
        return result;
    }

    static std::string row(const SaveMenu& menu, int32_t slot)
    {
        // The cast relies on every row being a text widget whose index equals its slot number.
        return static_cast<const Widget::Text*>(menu.widget(slot))->text().text();
    }

    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
};

TEST_F(SaveMenuTest, OpensOnTheNewestOfTheSaves)
{
    // Slot 5 is written first but stamped a minute later, so the cursor must follow the time in
    // the file and not the order of writing.
    save(5, 6);
    save(2, 5);
    SaveMenu menu;
    ASSERT_EQ(menu.widgetCount(), kSaveSlotCount);
    EXPECT_EQ(menu.selectedSlot(), 5);
    EXPECT_EQ(menu.screenX(0.f), -320);
    EXPECT_EQ(menu.screenY(0.f), 240);
    EXPECT_EQ(row(menu, 0), "0   ------");
    EXPECT_EQ(row(menu, 2).substr(0, 16), "2   2026/12/15  ");
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        EXPECT_EQ(menu.widget(slot)->id, slot);
        EXPECT_EQ(static_cast<const Widget::Text*>(menu.widget(slot))->color(), 0xffc0c0c0u);
    }
}

TEST_F(SaveMenuTest, NoSaveAtAllPutsTheCursorOnTheFirstSlot)
{
    SaveMenu menu;
    EXPECT_EQ(menu.selectedSlot(), 0);
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        // The first four characters hold the slot number and its padding, so the rest of the row
        // is the same for each empty slot.
        EXPECT_EQ(row(menu, slot).substr(4), "------") << slot;
    }
}

TEST_F(SaveMenuTest, SavingRewritesTheChosenRowAndMovesTheCursorToIt)
{
    save(2, 5);
    save(5, 6);
    SaveMenu menu;
    const std::string before2 = row(menu, 2);
    const std::string before5 = row(menu, 5);
    FakePlayState state;
    // Twice 216000 frames is shown in the row as a play time of 2.
    state.time.set(216000 * 2);
    state.log = {"村に着いた"};
    open(menu, state.handle());
    EXPECT_EQ(pressOnce(menu, state.handle(), Key::kDown), SaveMenu::kOpen);
    ASSERT_EQ(menu.selectedSlot(), 6);
    // Makes the new save the newest of all, one minute after the one in slot 5.
    gNow.minute = 7;
    EXPECT_EQ(pressOnce(menu, state.handle(), 'X'), SaveMenu::kOpen);
    EXPECT_TRUE(saveFileExists(6));
    EXPECT_EQ(menu.selectedSlot(), 6);
    EXPECT_NE(row(menu, 6).find("play    2"), std::string::npos) << row(menu, 6);
    EXPECT_NE(row(menu, 6).find("村に着いた"), std::string::npos) << row(menu, 6);
    EXPECT_EQ(row(menu, 2), before2);
    EXPECT_EQ(row(menu, 5), before5);
    EXPECT_FALSE(menu.isNoticeShown());
}

// Saves of one minute tie as the newest, the lowest slot first; the cursor
// still stays on each slot just written, so x and down fill the slots in
// order, one by one.
TEST_F(SaveMenuTest, SavingIntoEverySlotWithinOneMinuteWalksDownTheList)
{
    save(3, 5);
    SaveMenu menu;
    FakePlayState state;
    open(menu, state.handle());
    ASSERT_EQ(menu.selectedSlot(), 3);
    // Three rows up from slot 3 lead to slot 0, where the walk begins.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pressOnce(menu, state.handle(), Key::kUp), SaveMenu::kOpen);
    }
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        ASSERT_EQ(menu.selectedSlot(), slot);
        EXPECT_EQ(pressOnce(menu, state.handle(), 'X'), SaveMenu::kOpen);
        // A cursor that followed the newest save would jump back to the lowest slot here, as the
        // stamps are all equal.
        EXPECT_EQ(menu.selectedSlot(), slot) << "after saving into " << slot;
        EXPECT_EQ(pressOnce(menu, state.handle(), Key::kDown), SaveMenu::kOpen);
    }
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        EXPECT_TRUE(saveFileExists(slot)) << slot;
    }
}

TEST_F(SaveMenuTest, AFailedSaveIsToldAndThePreviousFileStays)
{
    save(3, 5);
    const std::string before = fileBytes("savedata/3.sav");
    SaveMenu menu;
    // More than a save file holds.
    FakePlayState state;
    // Each entry has 22 to 26 bytes, so the log comes to over a million bytes of text.
    for (int i = 0; i < 40000; ++i) {
        state.log.push_back("entry" + std::to_string(i) + std::string(16, 'x'));
    }
    open(menu, state.handle());
    EXPECT_EQ(pressOnce(menu, state.handle(), 'X'), SaveMenu::kOpen);
    EXPECT_TRUE(menu.isNoticeShown());
    // Byte for byte the same, so the failed attempt must not have touched the old save, not even
    // to empty it.
    EXPECT_EQ(fileBytes("savedata/3.sav"), before);
    // The notice takes the buttons until it is closed; cancel does not close
    // the dialog meanwhile.
    for (int32_t i = 0; i < MenuWindow::kInputDelay; ++i) {
        menu.update(state.handle());
    }
    EXPECT_EQ(pressOnce(menu, state.handle(), 'Z'), SaveMenu::kOpen);
    EXPECT_FALSE(menu.isNoticeShown());
    // The first cancel was spent on the notice; only this second one reaches the dialog.
    EXPECT_EQ(pressOnce(menu, state.handle(), 'Z'), SaveMenu::kClosed);
}

TEST_F(SaveMenuTest, LoadingChoosesASlotWithAFileAndRefusesOneThatDoesNotRead)
{
    FakePlayState saved;
    saved.time.set(1234);
    save(5, 6, saved);
    std::filesystem::create_directories("savedata");
    // Written before the dialog is built, so that its row already shows the file as invalid.
    std::ofstream("savedata/7.sav", std::ios::binary) << "damaged";
    SaveMenu menu;
    open(menu, nullptr);
    EXPECT_EQ(menu.selectedSlot(), 5);
    EXPECT_EQ(pressOnce(menu, nullptr, 'X'), SaveMenu::kLoadChosen);
    // Choosing and loading are two steps: kLoadChosen only says that a slot with a file was
    // picked, and loadSelected then reads it.
    std::unique_ptr<FakePlayState> loaded = FakePlayState::loaded(menu.loadSelected());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->time.frames(), 1234);

    // An empty slot cannot be chosen.
    EXPECT_EQ(pressOnce(menu, nullptr, Key::kUp), SaveMenu::kOpen);
    ASSERT_EQ(menu.selectedSlot(), 4);
    EXPECT_EQ(pressOnce(menu, nullptr, 'X'), SaveMenu::kOpen);

    // A damaged one is chosen but does not load, and the dialog says so.
    menu.setCursorById(7);
    EXPECT_EQ(row(menu, 7), "7   無効なファイル");
    EXPECT_EQ(pressOnce(menu, nullptr, 'X'), SaveMenu::kLoadChosen);
    // A null result is the only sign the caller gets; the player is told by the notice.
    EXPECT_EQ(menu.loadSelected(), nullptr);
    EXPECT_TRUE(menu.isNoticeShown());
}

// The list stands where it opened, as wide, whatever a save into an empty
// slot writes in its row; a notice stands inside it.
TEST_F(SaveMenuTest, TheListKeepsItsPlaceAndWidthAndItsNoticeStaysInsideIt)
{
    SaveMenu menu;
    // Taken while every slot is empty, so the long log line saved below could widen the list if
    // its width followed the text.
    const int32_t width = menu.width();
    EXPECT_EQ(menu.screenX(0.f), -320);
    EXPECT_EQ(menu.screenY(0.f), 240);
    FakePlayState state;
    state.time.set(216000 * 2);
    state.log = {"風見の原の見張りを倒した"};
    open(menu, state.handle());
    EXPECT_EQ(pressOnce(menu, state.handle(), 'X'), SaveMenu::kOpen);
    ASSERT_TRUE(saveFileExists(0));
    EXPECT_EQ(menu.screenX(0.f), -320);
    EXPECT_EQ(menu.screenY(0.f), 240);
    EXPECT_EQ(menu.width(), width);

    SaveDocument refused;
    refused.build(*FakePlayState().handle());
    // The attribute makes the fake play state turn the document down, although the file itself is
    // written without error.
    refused.addAttribute("refused", 1);
    ASSERT_TRUE(refused.write(1));
    menu.setCursorById(1);
    EXPECT_EQ(menu.loadSelected(), nullptr);
    ASSERT_TRUE(menu.isNoticeShown());
    const MenuWindow& notice = menu.notice();
    // Argument 0 gives the left or top edge and 1 the right or bottom one. As y grows upwards, the
    // notice's top must be no higher than the list's and its bottom no lower.
    EXPECT_GE(notice.screenX(0.f), menu.screenX(0.f));
    EXPECT_LE(notice.screenX(1.f), menu.screenX(1.f));
    EXPECT_LE(notice.screenY(0.f), menu.screenY(0.f));
    EXPECT_GE(notice.screenY(1.f), menu.screenY(1.f));
}

TEST_F(SaveMenuTest, ASaveThePlayStateRefusesDoesNotLoad)
{
    SaveDocument document;
    document.build(*FakePlayState().handle());
    document.addAttribute("refused", 1);
    ASSERT_TRUE(document.write(8));
    SaveMenu menu;
    // The dialog still counts this file as a save and opens on it; the refusal comes only when the
    // slot is loaded.
    ASSERT_EQ(menu.selectedSlot(), 8);
    EXPECT_EQ(menu.loadSelected(), nullptr);
    EXPECT_TRUE(menu.isNoticeShown());
}

} // namespace
