/*
 * Drives menu windows with key presses and checks the answer, the cursor, the scroll position and
 * the place on screen. A window counts its draws and ignores the buttons until it has been drawn
 * kInputDelay times, so a test opens it before pressing anything. Each press is then a full cycle:
 * key down, step, update, draw, key up, step. The yes/no window is asked through select in place
 * of update.
 */
#include "InterfaceFixture.h"
#include "KeyFeed.h"

#include "interface/menu/MenuWindow.h"
#include "interface/menu/YesNoWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xffffffffu;

class MenuWindowTest : public InterfaceTest {
protected:
    // Drawn often enough that the window takes input.
    static void open(MenuWindow& window)
    {
        for (int32_t i = 0; i < MenuWindow::kInputDelay; ++i) {
            window.draw();
        }
    }

    // A step with the key pressed, the window's answer, then the release.
    static int32_t pressOnce(MenuWindow& window, int key)
    {
        press(key);
        step();
        // The update comes before the draw, so the answer rests on the draws made before this
        // press; the draw below counts for the next one.
        const int32_t result = window.update();
        window.draw();
        release(key);
        // The buttons must see the key up, or a second press of the same key would look like one
        // long hold.
        step();
        return result;
    }
};

// Items 1, 2 and 3 with a line between the first two; two items show at
// once.
void fill(MenuWindow& window)
{
    // The line takes widget index 1 but no item id, so ids and widget indexes differ: item 2 is
    // widget 2, while item 1 is widget 0.
    window.setTopLeft(-320, 240);
    window.addItem("first", 1, kWhite, 1);
    window.addLine("a line", kWhite, 1);
    window.addItem("second", 2, kWhite, 1);
    window.addItem("third", 3, kWhite, 1);
    window.setVisibleItems(2);
}

TEST_F(MenuWindowTest, CursorWalkAndPaging)
{
    struct Case {
        const char* what;
        int32_t paging;
        int32_t from;
        int key;
        int32_t to;
    };
    // In paging mode 2 a page is the two visible items and stops at the ends: left from 3 gives 3
    // - 2 = 1, while right from 2 would give 4 and is held at 3. Mode 1 moves by one item and
    // wraps, so right from 3 gives 1.
    const Case cases[] = {
        {"down past the last wraps to the first", 2, 3, Key::kDown, 1},
        {"up past the first wraps to the last", 2, 1, Key::kUp, 3},
        {"a line is stepped over", 2, 1, Key::kDown, 2},
        {"a page right from the second stops on the third", 2, 2, Key::kRight, 3},
        {"a page right from the third stays", 2, 3, Key::kRight, 3},
        {"a page left from the third moves two", 2, 3, Key::kLeft, 1},
        {"the page buttons page too", 2, 1, 'W', 3},
        {"paging mode 1 steps and wraps", 1, 3, Key::kRight, 1},
        {"paging mode 1 steps back", 1, 3, 'Q', 2},
        {"paging mode 0 ignores left and right", 0, 2, Key::kRight, 2},
    };
    for (const Case& c : cases) {
        MenuWindow window;
        fill(window);
        window.setPagingMode(c.paging);
        window.setCursorById(c.from);
        open(window);
        // Moving the cursor is not an answer, so each case expects kNothing whether or not the
        // cursor moved.
        EXPECT_EQ(pressOnce(window, c.key), MenuWindow::kNothing) << c.what;
        EXPECT_EQ(window.cursorId(), c.to) << c.what;
    }
}

TEST_F(MenuWindowTest, TakesNoInputBeforeItsEighthDraw)
{
    MenuWindow window;
    fill(window);
    // One draw short of the delay: the first press below is still ignored, but the draw inside
    // pressOnce completes the count, so the same key decides on the second press.
    for (int32_t i = 0; i < MenuWindow::kInputDelay - 1; ++i) {
        window.draw();
    }
    EXPECT_EQ(pressOnce(window, 'X'), MenuWindow::kNothing) << "seven draws, then the eighth in pressOnce";
    EXPECT_EQ(pressOnce(window, 'X'), MenuWindow::kDecided);
    EXPECT_EQ(window.cursorId(), 1);

    // The reset also puts the draw count back to 0, so even cancel goes unheard until the window
    // has been drawn often enough again.
    window.reset();
    fill(window);
    EXPECT_EQ(window.framesShown(), 0);
    EXPECT_EQ(pressOnce(window, 'Z'), MenuWindow::kNothing) << "a reset restarts the delay";
}

TEST_F(MenuWindowTest, DecideAndCancel)
{
    MenuWindow window;
    fill(window);
    open(window);
    EXPECT_EQ(pressOnce(window, 'Z'), MenuWindow::kCancelled);
    // X is fed without a step, so the step inside pressOnce finds both keys going down together.
    press('X');
    EXPECT_EQ(pressOnce(window, 'Z'), MenuWindow::kCancelled) << "cancel wins over decide in the same step";
    release('X');
    step();

    // Without a selectable row there is no cursor: decide and down do nothing, but cancel must
    // still close the window or the player would be stuck in it.
    MenuWindow lines;
    lines.setCentre(0, 0);
    lines.addLine("nothing to choose", kWhite, 0);
    open(lines);
    EXPECT_FALSE(lines.hasCursor());
    EXPECT_EQ(lines.cursorId(), -1);
    EXPECT_EQ(pressOnce(lines, 'X'), MenuWindow::kNothing);
    EXPECT_EQ(pressOnce(lines, Key::kDown), MenuWindow::kNothing);
    EXPECT_EQ(pressOnce(lines, 'Z'), MenuWindow::kCancelled);
}

// The cursor row stays whole inside the content area; rows partly outside
// are not drawn and the scroll bar shows.
TEST_F(MenuWindowTest, ScrollKeepsTheCursorRowWhole)
{
    MenuWindow window;
    window.setTopLeft(0, 0);
    // The ids start at 0 here, so the cursor's id is also its row index in the checks below.
    for (int32_t i = 0; i < 5; ++i) {
        window.addItem("row", i, kWhite, 1);
    }
    const int32_t row = window.widget(0)->height;
    window.setVisibleItems(2);
    ASSERT_EQ(window.height(), 2 * row);
    EXPECT_EQ(window.contentHeight(), 5 * row);
    open(window);
    EXPECT_EQ(window.visibleSelectableCount(), 2);

    for (int32_t i = 0; i < 4; ++i) {
        pressOnce(window, Key::kDown);
    }
    EXPECT_EQ(window.cursorId(), 4);
    // Row 4 ends at 5 rows and the content area is 2 rows high, so the scroll is 5 - 2 = 3 rows.
    EXPECT_EQ(window.scroll(), 3 * row) << "the last row at the bottom of the content area";
    window.draw();
    EXPECT_EQ(window.visibleSelectableCount(), 2);

    // Down from the last row wraps to the first, and the scroll has to jump back with it.
    pressOnce(window, Key::kDown);
    EXPECT_EQ(window.cursorId(), 0);
    EXPECT_EQ(window.scroll(), 0);
}

TEST_F(MenuWindowTest, TopLeftAnchoringKeepsTheCornerAndCentringTheCentre)
{
    MenuWindow corner;
    corner.setTopLeft(-320, 240);
    for (const char* text : {"a", "a longer line", "mid"}) {
        corner.addLine(text, kWhite, 2);
        EXPECT_EQ(corner.screenX(0.f), -320) << text;
        EXPECT_EQ(corner.screenY(0.f), 240) << text;
    }
    // The widest text has 13 bytes, each 13 wide at a font size of 26, giving 169; the shorter
    // line added after it must not shrink the window.
    EXPECT_EQ(corner.width(), 13 * 13) << "the widest line, half the font size a byte";
    EXPECT_EQ(corner.height(), 3 * 30) << "three rows of 26 + 4";

    MenuWindow centred;
    centred.setCentre(100, 50);
    centred.addLine("abcd", kWhite, 2);
    centred.addLine("abcdefgh", kWhite, 2);
    // Eight bytes of 13 make 104, so the window reaches 52 to each side of x = 100. Screen y grows
    // upwards: two rows of 30 put the top 30 above y = 50.
    EXPECT_EQ(centred.screenX(0.f), 100 - 52);
    EXPECT_EQ(centred.screenX(1.f), 100 + 52);
    EXPECT_EQ(centred.screenY(0.f), 50 + 30);

    centred.setTitle("title", 1, kWhite);
    // The title adds its own 20 to the total height and pushes the rows down by as much, while the
    // rows themselves still take 60.
    EXPECT_EQ(centred.totalHeight(), 60 + 20);
    EXPECT_EQ(centred.contentTop(), centred.screenY(0.f) - 20);
}

// A list cleared and filled again keeps its row; a row that is gone leaves
// the cursor on the nearest one, or on none.
TEST_F(MenuWindowTest, ClearKeepsTheRowWhileItExists)
{
    MenuWindow window;
    fill(window);
    window.setCursorById(3);
    // Here the window is updated while empty, which settles the cursor on no row; further down it
    // is refilled at once, and the remembered row survives.
    window.clear();
    open(window);
    EXPECT_EQ(window.update(), MenuWindow::kNothing);
    EXPECT_EQ(window.cursorId(), -1) << "no rows, no cursor";

    window.reset();
    fill(window);
    window.setCursorById(3);
    window.clear();
    fill(window);
    EXPECT_EQ(window.cursorId(), 3) << "refilled: the same row";
    window.clear();
    window.addItem("only", 7, kWhite, 1);
    // What is remembered is the row's place, not its id: the third row is gone, so the cursor
    // lands on the only one left, whose id is 7.
    EXPECT_EQ(window.cursorId(), 7) << "shorter: back to the last selectable row";
}

TEST_F(MenuWindowTest, GhostRowsDrawTheMemberPanel)
{
    // The panel is the member's to draw; the row only hands the position
    // and the focus over.
    const InterfaceDoubles::RecordingPanel panel;
    const Widget::GhostPanel* member = &panel;
    MenuWindow window;
    window.setTopLeft(-320, 240);
    auto* ghost = new Widget::Ghost(member);
    window.addWidget(ghost, 0, 0, true);
    window.setItemId(0, 5);
    EXPECT_EQ(window.width(), 192);
    EXPECT_EQ(window.cursorTargetY(), 240 - 32);
    // The 5 is the id just given to the row, and the panel is told that it has the focus.
    window.draw(false, 5);
    ASSERT_EQ(InterfaceDoubles::panelCalls().size(), 1u);
    const InterfaceDoubles::PanelCall& call = InterfaceDoubles::panelCalls()[0];
    EXPECT_EQ(call.member, member);
    EXPECT_EQ(call.x, -320);
    EXPECT_EQ(call.y, 240);
    EXPECT_FALSE(call.withFrame);
    EXPECT_TRUE(call.focused);
}

TEST_F(MenuWindowTest, YesNoQuestions)
{
    struct Case {
        const char* what;
        bool cancelAnswersNo;
        std::vector<int> keys;
        int32_t answer;
    };
    const Case cases[] = {
        {"decide on the first row", false, {'X'}, YesNoWindow::kYes},
        {"down, then decide", false, {Key::kDown, 'X'}, YesNoWindow::kNo},
        {"cancel answers no", true, {'Z'}, YesNoWindow::kNo},
        {"cancel asks again", false, {'Z'}, 0},
    };
    for (const Case& c : cases) {
        YesNoWindow window;
        window.setQuestion("sure?", nullptr, nullptr, c.cancelAnswersNo);
        // The question is one widget and the two answers are the others; null labels still make
        // both rows.
        EXPECT_EQ(window.widgetCount(), 3) << c.what;
        open(window);
        // The answer of the last key is the one that counts; 0 means the question is still open.
        int32_t answer = 0;
        for (int key : c.keys) {
            press(key);
            step();
            answer = window.select();
            release(key);
            step();
        }
        EXPECT_EQ(answer, c.answer) << c.what;
        // An answer puts the cursor back on yes, even after no was chosen, so the window can be
        // asked again from the same start.
        if (answer != 0) {
            EXPECT_EQ(window.cursorId(), YesNoWindow::kYes) << c.what << ": the cursor goes back up";
        }
    }
    YesNoWindow named;
    named.setQuestion("q", "ok", "no way", false);
    EXPECT_EQ(static_cast<Widget::Text*>(named.widget(1))->text(), "ok");
    EXPECT_EQ(named.screenX(0.5f), 0);
}

} // namespace
