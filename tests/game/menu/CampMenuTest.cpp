/*
 * Plays the camp menu and its screens through simulated key presses and checks what they do to the
 * party, the bag and the script variables. A test usually puts members and tools into `state`
 * first, then builds a menu or panel and installs `frameWork`, the callback that advances it while
 * the key helpers let frames pass. Idle frames after a window opens keep the next press apart from
 * the one that opened it. Results are read from the live screen objects and from `state`, and a
 * screen pointer is not used again once `menu->screen()` has turned null.
 */
#include "CampFixture.h"
#include "KeyFeed.h"

#include "menu/CampMenu.h"
#include "menu/EquipmentSlotList.h"
#include "menu/Intermission.h"
#include "menu/PartyPanel.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::string>;

// Owns the menu under test and remembers whether it has asked to be left. The frame callback
// captures `this`, so it sees whichever menu `open()` built last.
class Camp : public CampFixture {
protected:
    // The camp menu as the field opens it, run once per frame.
    CampMenu& open(bool saving, bool memorySaving)
    {
        // Replaces the menu of an earlier call, so references returned by that call are dead from
        // here on.
        menu = std::make_unique<CampMenu>(*state, saving, memorySaving);
        closed = false;
        frameWork = [this] {
            // Once the menu has reported its end it is not updated again, but the object stays, so
            // a test can still inspect it after `closed` turns true.
            if (menu && !closed) {
                closed = menu->update() != 0;
            }
        };
        // Frames without input pass before the menu is handed back, so a caller can press a key
        // straight away.
        idle();
        return *menu;
    }

    // Looks for a part of a row, because list rows carry padding, price and count around the name:
    // "木刀" is found in "   木刀                    1". A name contained in a longer one would match
    // as well.
    static bool anyRowHas(const MenuWindow& window, const char* text)
    {
        for (const std::string& row : rows(window)) {
            if (row.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The camp's equipment screen for its first member, with the candidates
    // of the weapon slot open; null when it does not come to that.
    Intermission::Equip* openWeaponCandidates(const Member& member)
    {
        // From the first row, one step down reaches 装備, the second of the six commands. Party and
        // bag must be set up before this call.
        open(false, false);
        down();
        decide();
        // The cast gives null both when no screen opened and when a different one did, so one
        // check covers both.
        auto* equip = dynamic_cast<Intermission::Equip*>(menu->screen());
        if (!equip) {
            return nullptr;
        }
        // Chooses the member under the cursor, the first one. The check after it catches a caller
        // that passes somebody else.
        decide();
        if (equip->member() != &member) {
            return nullptr;
        }
        idle();
        decide();
        idle();
        // The returned screen belongs to the menu, so callers must neither delete it nor keep it
        // past the menu. They assert on it before use, as null stands for any step that went
        // wrong.
        return equip->slots().candidates() ? equip : nullptr;
    }

    std::unique_ptr<CampMenu> menu;
    // Set by the frame callback when `update()` returns nonzero, and cleared by `open()`. Tests
    // that install their own callback leave it untouched.
    bool closed = false;
};

TEST_F(Camp, TheSaveRowsFollowTheSaveModeAfterTheSixCommands)
{
    // Expected in this order in every mode; a save row may only follow them, never shift them.
    const Rows commands = {"ステータス", "装備", "所持品", "隊列", "履歴", "設定"};
    struct Case {
        bool saving, memorySaving;
        Rows extra;
    } cases[] = {
        {false, false, {}},
        {true, false, {"セーブ"}},
        {false, true, {"メモリセーブ"}},
    };
    for (const Case& c : cases) {
        // The rows are there as soon as the menu is constructed, so no frame has to run.
        CampMenu camp(*state, c.saving, c.memorySaving);
        Rows expected = commands;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        // The two flags are printed on failure to tell the cases apart: "10" is the menu with
        // normal saving, "01" the one with memory saving.
        EXPECT_EQ(rows(camp.commands()), expected) << c.saving << c.memorySaving;
    }
}

TEST_F(Camp, ThePartyPanelListsFilledSlotsWithTheSlotIndexAsId)
{
    join("剣士アルト");
    join("術師マリカ");
    join("槍兵ロウ");
    // A slot emptied in the middle, as the panel must never assume they
    // are packed.
    state->party().slotAt(0, 1)->member = nullptr;
    PartyPanel panel;
    panel.fill(*state);
    ASSERT_EQ(panel.widgetCount(), 2);
    // Three members filled slots 0, 1 and 2, and slot 1 was emptied. The widgets are numbered 0
    // and 1 without a gap, while their ids keep the slot indices 0 and 2.
    EXPECT_EQ(panel.widget(0)->id, 0);
    EXPECT_EQ(panel.widget(1)->id, 2);
    EXPECT_EQ(panel.widget(1)->y, -64) << "no gap for the empty slot";

    // The callback holds the local panel by reference, so no frame may run after this test body
    // has ended.
    frameWork = [&] {
        panel.draw(true, -1);
        panel.update();
    };
    idle();
    down();
    EXPECT_EQ(panel.cursorId(), 2) << "the id under the cursor is the slot, not the row";
}

TEST_F(Camp, TheButtonThatOpenedTheMenuCannotChooseARow)
{
    join("剣士アルト");
    // Built here and not through `open()`, whose idle frames would pass before the key goes down.
    // The button has to be held from the menu's very first update.
    menu = std::make_unique<CampMenu>(*state, false, false);
    frameWork = [this] { menu->update(); };
    feedKey('X', true);
    idle(8);
    feedKey('X', false);
    // The frame that sees the release must not choose either; the fresh press below is the first
    // that counts.
    step();
    EXPECT_EQ(menu->screen(), nullptr);
    decide();
    EXPECT_NE(dynamic_cast<Intermission::Status*>(menu->screen()), nullptr);
}

TEST_F(Camp, TheStatusScreenAsksForAMemberAndCancelClosesIt)
{
    join("剣士アルト");
    open(false, false);
    decide();
    ASSERT_NE(menu->screen(), nullptr);
    // The counter is read before a single step, so a rise of exactly one proves the panel was
    // shown in that frame while the status screen was open.
    const int32_t shown = menu->partyPanel().framesShown();
    step();
    EXPECT_EQ(menu->partyPanel().framesShown(), shown + 1) << "the main screen with the party panel stays in sight";
    cancel();
    EXPECT_EQ(menu->screen(), nullptr);
    EXPECT_FALSE(closed);
    // The first cancel only closed the screen. The menu itself ends with this second one, when
    // nothing is open above the main screen.
    cancel();
    EXPECT_TRUE(closed) << "cancel on the main screen leaves the menu";
}

// The status window the battle layer makes, as a double: it closes on
// cancel and remembers whom it shows.
class StatusDouble : public Intermission::StatusWindow {
public:
    // Keeps the address and not a copy, so the test can tell that the window was made for the very
    // party member chosen.
    explicit StatusDouble(Member& member) { shown = &member; }
    // Returning true tells the status screen that the window is finished, after which the screen
    // drops it and asks for a member again.
    bool update() override { return Buttons::isTriggered(Buttons::kCancel); }
    // Static, because the test never handles the double itself and reads the member without
    // casting the window back.
    static inline const Member* shown = nullptr;
};

TEST_F(Camp, TheStatusWindowShowsTheChosenMemberAndCancelAsksAgain)
{
    join("剣士アルト");
    Member& marika = join("術師マリカ");
    // The maker is shared by all status screens, so it is installed before the member is chosen
    // and taken out again at the end, to keep the double out of other tests.
    Intermission::setStatusWindowMaker(
        [](Member& member) -> Intermission::StatusWindow* { return new StatusDouble(member); });
    open(false, false);
    decide();
    auto* status = dynamic_cast<Intermission::Status*>(menu->screen());
    ASSERT_NE(status, nullptr);
    down();
    decide();
    EXPECT_EQ(status->member(), &marika);
    EXPECT_EQ(StatusDouble::shown, &marika);
    ASSERT_NE(status->statusWindow(), nullptr);
    cancel();
    EXPECT_EQ(status->statusWindow(), nullptr);
    EXPECT_EQ(status->member(), nullptr) << "back to the member choice";
    EXPECT_EQ(menu->partyPanel().cursorId(), 1) << "on the same member";
    Intermission::setStatusWindowMaker(nullptr);
}

// Follows one weapon slot through a swap, a removal and a removal from an already empty slot, then
// looks at the same slot for another member. The bag counts after each change show that no piece
// is lost or doubled.
TEST_F(Camp, EquippingSwapsTheSlotWithTheBagAndOffersOnlyWhatTheShellMayWear)
{
    Member& alto = join("剣士アルト");
    join("術師マリカ");
    const Database::Tool* sword = tool("鉄の剣");
    const Database::Tool* stick = tool("木刀");
    const Database::Tool* claymore = tool("大剣");
    state->bag().add(stick);
    state->bag().add(claymore);
    Intermission::Equip* equip = openWeaponCandidates(alto);
    ASSERT_NE(equip, nullptr) << "the weapon slot's candidates";
    EXPECT_EQ(rows(*equip->slots().candidates()).front(), "はずす");
    EXPECT_TRUE(anyRowHas(*equip->slots().candidates(), "大剣")) << "アルト may wear it";
    // One step down from はずす is 木刀. Choosing it takes the bag's single 木刀, leaving 0, and returns
    // the worn sword, which goes from 0 to 1.
    down();
    decide();
    EXPECT_EQ(alto.equipment[0], stick);
    EXPECT_EQ(state->bag().count(stick), 0) << "the entry's last one went into the slot";
    EXPECT_EQ(state->bag().count(sword), 1) << "the old sword is back in the bag";
    EXPECT_EQ(equip->slots().candidates(), nullptr);
    EXPECT_EQ(equip->slots().window().cursorId(), 0) << "the slot rows keep their cursor";

    // The slot cursor still stands on the first weapon slot, so deciding reopens its candidates,
    // and their cursor starts on はずす.
    decide();
    idle();
    decide(); // はずす
    EXPECT_EQ(alto.equipment[0], nullptr);
    EXPECT_EQ(state->bag().count(stick), 1);
    decide();
    idle();
    decide(); // はずす on the empty slot
    EXPECT_EQ(alto.equipment[0], nullptr);
    EXPECT_EQ(state->bag().count(stick), 1) << "nothing changes";

    // One cancel is enough to reach the member choice, because removing from the empty slot has
    // closed the candidates too.
    cancel();
    EXPECT_EQ(equip->member(), nullptr) << "back to the member choice";
    down();
    decide();
    ASSERT_EQ(equip->member(), state->party().slot(1).member);
    idle();
    decide();
    ASSERT_NE(equip->slots().candidates(), nullptr);
    EXPECT_TRUE(anyRowHas(*equip->slots().candidates(), "木刀"));
    // The bag still holds 大剣 at this point; its row is missing because of who is asking, not
    // because the tool is gone.
    EXPECT_FALSE(anyRowHas(*equip->slots().candidates(), "大剣")) << "its shell list names アルト only";
}

// A change refills the slot rows for the same member, whose cursor stays on
// the slot changed; the rows of another member start on the first slot.
TEST_F(Camp, TheSlotRowsKeepTheirCursorForTheSameMemberAndStartOverForAnother)
{
    Member& alto = join("剣士アルト");
    join("術師マリカ");
    const Database::Tool* stick = tool("木刀");
    state->bag().add(stick);
    open(false, false);
    down();
    decide(); // 装備
    // The screen is walked by hand here, as `openWeaponCandidates()` goes straight into the first
    // slot and this test needs the second.
    auto* equip = dynamic_cast<Intermission::Equip*>(menu->screen());
    ASSERT_NE(equip, nullptr);
    decide();
    ASSERT_EQ(equip->member(), &alto);
    idle();
    down();
    decide(); // the second weapon slot
    idle();
    ASSERT_NE(equip->slots().candidates(), nullptr);
    down();
    decide(); // 木刀
    // The row in the slot list and the index into `equipment` are the same number, so one step
    // down changes `equipment[1]`.
    EXPECT_EQ(alto.equipment[1], stick);
    EXPECT_EQ(equip->slots().candidates(), nullptr);
    EXPECT_EQ(equip->slots().window().cursorId(), 1) << "on the slot changed";

    cancel();
    // Cancel returns to the member choice with the cursor on アルト, so one step down is マリカ.
    down();
    decide();
    ASSERT_EQ(equip->member(), state->party().slot(1).member);
    EXPECT_EQ(equip->slots().window().cursorId(), 0) << "another member's rows start on the first";
}

// The piece taken off must go back into the bag: where the bag holds all it
// can of it, the change is refused and nothing is lost; the same tool again
// still goes in.
TEST_F(Camp, AChangeWhosePieceTheBagCannotTakeBackIsRefused)
{
    Member& alto = join("剣士アルト");
    const Database::Tool* sword = tool("鉄の剣");
    const Database::Tool* stick = tool("木刀");
    ASSERT_EQ(alto.equipment[0], sword);
    state->bag().add(stick);
    // Fills the bag's entry to its limit while one more sword is worn. Taking that one off would
    // need room for 100000 where 99999 is the most.
    for (int32_t i = 0; i < Bag::kLargestCount; ++i) {
        state->bag().add(sword);
    }
    Intermission::Equip* equip = openWeaponCandidates(alto);
    ASSERT_NE(equip, nullptr) << "the weapon slot's candidates";
    // The sword is listed as 剣 although the database knows it as 鉄の剣: rows show a display name,
    // lookups use the tool's own name.
    EXPECT_EQ(rows(*equip->slots().candidates()),
              (Rows{"はずす", "   剣                  99999", "   木刀                    1"}));
    // The steps add up, since a refused change leaves the cursor where it is: 0 steps stay on はずす,
    // then 2 steps from there reach 木刀.
    for (const int32_t row : {0, 2}) {
        SCOPED_TRACE(row);
        down(row);
        decide(); // はずす, then 木刀
        EXPECT_EQ(alto.equipment[0], sword);
        EXPECT_EQ(state->bag().count(sword), Bag::kLargestCount);
        EXPECT_EQ(state->bag().count(stick), 1);
        EXPECT_NE(equip->slots().candidates(), nullptr) << "the candidates stay open";
    }
    // Up from 木刀, row 2, to the sword in row 1. Swapping a sword for a sword leaves the count at
    // 99999, so the full bag is no obstacle and the candidates close.
    press(Key::kUp);
    decide(); // the same sword from the bag
    EXPECT_EQ(alto.equipment[0], sword);
    EXPECT_EQ(state->bag().count(sword), Bag::kLargestCount);
    EXPECT_EQ(equip->slots().candidates(), nullptr);
}

TEST_F(Camp, UsingAnItemAsksFirstAndRunsItsScriptToTheEnd)
{
    // The script stands under the tool's name and must be in place before the item is used. It
    // sets a variable as well as spending the herb, so the test can see when it ran.
    FakeDocuments::set("src/data/tool/薬草.txt", "let{ name progress; value 7; } expendTool{ name 薬草; }");
    join("剣士アルト");
    const Database::Tool* herb = tool("薬草");
    state->bag().add(herb);
    state->bag().add(tool("小石"));
    open(false, false);
    down(2);
    decide();
    auto* items = dynamic_cast<Intermission::Tool*>(menu->screen());
    ASSERT_NE(items, nullptr);
    idle();
    // The second row is 小石, for which no script text was set.
    down();
    decide();
    EXPECT_EQ(items->question(), nullptr) << "a tool without a script does nothing";
    press(Key::kUp);
    decide();
    ASSERT_NE(items->question(), nullptr);
    idle();
    cancel();
    EXPECT_EQ(items->question(), nullptr) << "cancel answers no";
    EXPECT_EQ(items->list().cursorId(), 0) << "the same row";
    decide();
    idle();
    // The key is fed by hand to stop after exactly one frame. That frame loads the script but does
    // not run it, and the next `step()` runs both commands and closes the screen.
    feedKey('X', true);
    step();
    EXPECT_NE(items->script(), nullptr) << "はい loads the item's script";
    EXPECT_EQ(state->variables().integerValue("progress"), 0) << "it runs from the next frame";
    feedKey('X', false);
    step();
    EXPECT_EQ(state->variables().integerValue("progress"), 7);
    EXPECT_EQ(state->bag().count(herb), 0) << "the script spends the item";
    EXPECT_EQ(menu->screen(), nullptr) << "the screen closes once the script has ended";
}

// From the camp's 隊列 row: x picks a member and puts it on another cell
// (the one standing there takes its place), the text of the cell under the
// cursor follows the new shape, z drops a picked member and then leaves.
TEST_F(Camp, TheFormationMovesAndSwapsMembersAndTheCellTextFollows)
{
    join("剣士アルト");
    join("術師マリカ");
    join("槍兵ロウ");
    open(false, false);
    down(3);
    decide();
    auto* formation = dynamic_cast<Intermission::Formation*>(menu->screen());
    ASSERT_NE(formation, nullptr);
    // Reused for every call: `describe()` replaces the text, as the empty cell further down shows
    // by giving "".
    String text(256);
    formation->describe(text);
    EXPECT_STREQ(text.text(), "前衛 近距離攻撃を受ける\n敏捷ボーナス 1\n") << "three side by side in the front row";

    decide();
    ASSERT_NE(formation->picked(), nullptr);
    // Right raises the row and left lowers it, while up raises the column and down lowers it. From
    // row 0, column 0 the three presses give rows 1, 2 and 2 again, and down cannot leave column
    // 0.
    press(Key::kRight);
    press(Key::kRight);
    press(Key::kRight);
    press(Key::kDown);
    EXPECT_EQ(formation->cursorRow(), 2) << "the cursor stops at the edge";
    EXPECT_EQ(formation->cursorColumn(), 0);
    formation->describe(text);
    EXPECT_STREQ(text.text(), "") << "an empty cell tells nothing";
    decide();
    EXPECT_EQ(formation->picked(), nullptr);
    EXPECT_EQ(state->party().slot(0).row, 2);
    EXPECT_EQ(state->party().slot(0).column, 0);
    formation->describe(text);
    EXPECT_STREQ(text.text(), "知力ボーナス 1\n") << "covered once: neither front nor rear";

    // Two lefts go back to row 0 and one up goes to column 1, where マリカ stands. The next up
    // reaches ロウ in column 2, so placing her there makes the two trade columns.
    press(Key::kLeft);
    press(Key::kLeft);
    press(Key::kUp);
    decide();
    press(Key::kUp);
    decide();
    EXPECT_EQ(state->party().slot(1).column, 2) << "マリカ and ロウ change places";
    EXPECT_EQ(state->party().slot(2).column, 1);

    // From column 2 down to column 0, the cell アルト left empty when he was moved to row 2.
    press(Key::kDown);
    press(Key::kDown);
    decide();
    EXPECT_EQ(formation->picked(), nullptr) << "an empty cell picks nothing";
    press(Key::kUp);
    decide();
    cancel();
    EXPECT_EQ(formation->picked(), nullptr) << "cancel drops the member";
    EXPECT_EQ(state->party().slot(2).column, 1) << "where it stood";
    // With a member picked, cancel is used up by dropping that member, so the same screen must
    // still be open.
    EXPECT_EQ(menu->screen(), formation);
    cancel();
    EXPECT_EQ(menu->screen(), nullptr) << "cancel with nothing picked leaves";
    EXPECT_FALSE(closed);
}

TEST_F(Camp, TheLogShowsItsLinesOldestFirstSixteenInSight)
{
    for (int i = 0; i < 20; ++i) {
        state->log().add(("line" + std::to_string(i)).c_str());
    }
    // The log screen is built alone and updated directly, without a menu or keys around it.
    Intermission::Log log(*state);
    EXPECT_EQ(log.update(*state), 0);
    const Rows lines = rows(log.window());
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "line0");
    // All 20 lines are kept as rows, and 16 of them fit in the window at once.
    EXPECT_EQ(log.window().visibleSelectableCount(), 16);
}

TEST_F(Camp, AHeldDirectionMovesTheFormationCursorEveryFourFramesAfterAPause)
{
    join("剣士アルト");
    open(false, false);
    down(3);
    decide();
    auto* formation = dynamic_cast<Intermission::Formation*>(menu->screen());
    ASSERT_NE(formation, nullptr);
    // Brings the cursor to column 0, where the upward run has its full length of four moves.
    press(Key::kDown);
    press(Key::kDown);
    ASSERT_EQ(formation->cursorColumn(), 0);
    std::vector<int32_t> movedAt;
    int32_t column = 0;
    feedKey(Key::kUp, true);
    // Long enough for the pause and the repeats, and then for many more frames at the edge, where
    // a further move would show up as a fifth entry.
    for (int32_t frame = 0; frame < 120; ++frame) {
        step();
        if (formation->cursorColumn() != column) {
            column = formation->cursorColumn();
            movedAt.push_back(frame);
        }
    }
    feedKey(Key::kUp, false);
    step();
    ASSERT_EQ(movedAt.size(), 4u) << "it stops at the edge";
    EXPECT_EQ(formation->cursorColumn(), 4);
    // The press itself moves at once. After a pause of at least 30 frames the moves come 4 apart,
    // for example at frames 0, 30, 34 and 38.
    EXPECT_EQ(movedAt[0], 0);
    EXPECT_GE(movedAt[1], 30);
    EXPECT_EQ(movedAt[2] - movedAt[1], 4);
    EXPECT_EQ(movedAt[3] - movedAt[2], 4);
}

} // namespace

