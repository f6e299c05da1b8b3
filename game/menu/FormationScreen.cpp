/*
 * Lets the player rearrange the party on a grid and shows what each place brings. update moves the
 * cursor, picks up or puts down a member and then draws, so the picture already reflects this
 * frame's input. A move rewrites the row and column stored in the party's slots, without a
 * separate confirmation or a way to revert it. The front, rear and bonus data are not stored: draw
 * and describe each derive them afresh from the slots through FormationGrid.
 */
#include "menu/Intermission.h"

#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/text/String.h"
#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/talk/Face.h"
#include "member/FormationGrid.h"
#include "member/Member.h"
#include "picture/draw/DrawState.h"
#include "picture/model/Model.h"

#include <algorithm>

namespace {

constexpr const char* kPicturePath = "src/picture/gui/陣形.txt";
constexpr int32_t kRepeatPeriod = 4;
constexpr int32_t kTextX = 0;
constexpr int32_t kTextY = -96;
// A picked member shows for 4 frames and hides for 4.
constexpr int32_t kBlinkFrames = 4;

bool repeated(int32_t button)
{
    return Buttons::isRepeated(button, kRepeatPeriod);
}

// The centre of a cell on the 2-D screen: rows left to right, columns
// bottom to top.
int32_t cellX(int32_t row)
{
    // Row 0 is centred at x 64 and row 1 at 160; in cellY, column 0 lies at -32 and column 1 at
    // 32.
    return 96 * row + 64;
}

int32_t cellY(int32_t column)
{
    return 64 * column - 32;
}

void appendBonus(String& text, const char* label, int32_t bonus)
{
    // A bonus of zero adds no line, so a place without effects can leave the text empty.
    if (bonus != 0) {
        text.append(label);
        text.appendInt(bonus);
        text.append("\n");
    }
}

void fillGrid(FormationGrid& grid, const Party& party)
{
    for (int32_t i = 0; i < Party::kSlotCount; ++i) {
        if (party.slot(i).member) {
            grid.occupy(party.slot(i).row, party.slot(i).column);
        }
    }
    // Run after every occupied cell is marked, since a place's role depends on where the others
    // stand.
    grid.compute();
}

} // namespace

namespace Intermission {

Formation::Formation(PlayState& playState) : mPlayState(playState)
{
    mPictures.load(kPicturePath);
}

Formation::~Formation() = default;

int32_t Formation::update(PlayState&)
{
    if (repeated(Buttons::kUp)) {
        ++mCursorColumn;
    }
    if (repeated(Buttons::kRight)) {
        ++mCursorRow;
    }
    if (repeated(Buttons::kDown)) {
        --mCursorColumn;
    }
    if (repeated(Buttons::kLeft)) {
        --mCursorRow;
    }
    // Clamped after all four directions are applied, so the cursor stops at the edges instead of
    // wrapping and the cell lookups below stay in range.
    mCursorRow = std::clamp(mCursorRow, 0, Party::kRowCount - 1);
    mCursorColumn = std::clamp(mCursorColumn, 0, Party::kColumnCount - 1);
    Party& party = mPlayState.party();
    if (repeated(Buttons::kDecide)) {
        Party::Slot* here = party.slotAt(mCursorRow, mCursorColumn);
        if (!mPicked) {
            // An empty cell gives null, so deciding on one picks nothing up.
            mPicked = here;
        } else {
            // On another member's cell the two trade places. That member must get the old cell
            // before the picked one is moved: picked at (0, 1) with the cursor on (2, 0) sends the
            // other to (0, 1) and the picked one to (2, 0). Deciding on the picked member's own
            // cell just puts it down.
            if (here && here != mPicked) {
                here->row = mPicked->row;
                here->column = mPicked->column;
            }
            // Only the coordinates change, not which slot holds the member, so the party's slot
            // order survives a rearrangement.
            mPicked->row = mCursorRow;
            mPicked->column = mCursorColumn;
            mPicked = nullptr;
        }
    }
    // The first cancel drops a picked member back where it was, as its coordinates have not
    // changed yet; a cancel with nothing picked leaves the screen without drawing this frame.
    if (repeated(Buttons::kCancel)) {
        if (!mPicked) {
            return 1;
        }
        mPicked = nullptr;
    }
    draw();
    mCursor.setTarget(cellX(mCursorRow), cellY(mCursorColumn));
    mCursor.step();
    mCursor.draw();
    return 0;
}

void Formation::describe(String& text) const
{
    // Emptied before the early return, so an unoccupied cell yields an empty text and not the
    // previous one.
    text.assign("");
    const Party& party = mPlayState.party();
    FormationGrid grid;
    fillGrid(grid, party);
    if (!party.memberAt(mCursorRow, mCursorColumn)) {
        return;
    }
    if (grid.isFront(mCursorRow, mCursorColumn)) {
        text.append("前衛 近距離攻撃を受ける\n");
    }
    if (grid.isRear(mCursorRow, mCursorColumn)) {
        text.append("後衛 近距離攻撃の効果ダウン\n");
    }
    appendBonus(text, "腕力ボーナス ", grid.strengthBonus(mCursorRow, mCursorColumn));
    appendBonus(text, "知力ボーナス ", grid.intelligenceBonus(mCursorRow, mCursorColumn));
    appendBonus(text, "敏捷ボーナス ", grid.agilityBonus(mCursorRow, mCursorColumn));
}

void Formation::draw() const
{
    const Party& party = mPlayState.party();
    FormationGrid grid;
    fillGrid(grid, party);
    // Without a loaded model the cells go undrawn, while members, face and text still appear.
    const Picture::Model* cell = mPictures.modelCount() > 0 ? mPictures.model(0) : nullptr;
    const Sequence* sequence = Sequence::instance();
    // Frames 0 to 3 show the picked member, 4 to 7 hide it, and so on; without a Sequence there is
    // no counter and it stays visible.
    const bool blinkShown = !sequence || (sequence->frameCounter() / kBlinkFrames) % 2 == 0;
    for (int32_t row = 0; row < Party::kRowCount; ++row) {
        // The highest column, at the top of the screen, is drawn first, so the figures lower down
        // come after those above them.
        for (int32_t column = Party::kColumnCount - 1; column >= 0; --column) {
            // A new state per cell keeps one cell's ambient changes from carrying over to the
            // next.
            Picture::DrawState state;
            state.setPosition(static_cast<float>(cellX(row)), static_cast<float>(cellY(column)), 0.f);
            if (!grid.isFront(row, column)) {
                state.surface.ambient.y = 0.5f;
            }
            if (grid.isRear(row, column)) {
                state.surface.ambient.z = 0.f;
            }
            if (cell) {
                cell->draw(state, 0.f);
            }
            const Member* member = party.memberAt(row, column);
            // Members other than the picked one are drawn on every frame; the picked one stays at
            // its old cell, blinking, until it is put down.
            if (member && (!mPicked || mPicked->member != member || blinkShown)) {
                member->drawModel(cellX(row), cellY(column) + 16);
            }
        }
    }
    const Member* here = party.memberAt(mCursorRow, mCursorColumn);
    if (!here) {
        return;
    }
    Face::draw(here->face(), 0, Picture::DrawState());
    String text(256);
    describe(text);
    int32_t width = 0;
    int32_t height = 0;
    GuiText::measure(text.text(), ScreenLayout::kFont, &width, &height);
    // A member in a place with no role and no bonus has an empty text, and then no frame is drawn.
    if (width * height != 0) {
        Gui::drawFrame(static_cast<float>(kTextX), static_cast<float>(kTextY), static_cast<float>(width),
                       static_cast<float>(height), Palette::kWhite, false);
        GuiText::print(text.text(), ScreenLayout::kFont, Palette::kText, kTextX, kTextY);
    }
}

} // namespace Intermission
