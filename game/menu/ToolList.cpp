/*
 * Turns the bag into window rows for using, equipping or selling, and finds the tool behind the
 * cursor again through the row's id. Build filters the entries, formats them in columns and
 * remembers the play state; selectedTool and draw then look into that play state's bag live. It
 * must therefore outlive the list, and build must come first for a tool to be found.
 */
#include "menu/ToolList.h"

#include "database/Shell.h"
#include "database/Tool.h"
#include "flow/play/PlayState.h"
#include "foundation/text/String.h"
#include "interface/gui/Palette.h"
#include "member/Member.h"
#include "picture/draw/DrawState.h"

namespace {

constexpr uint32_t kRemoveColor = 0xffa0a0a0u;
constexpr int32_t kFont = 0;
// Three spaces of margin (where the icon stands) and the name, padded to
// this many bytes so the numbers stand under the title's words; a longer
// name runs on.
constexpr int32_t kNameColumn = 23;
constexpr int32_t kInfoGap = 32;

// The slot mask counts only in equip mode: slot bits 6 fit mask 4 but not mask 1. Without a
// member, or with one that has no shell, nobody's limits apply and the entry passes.
bool fits(const Database::Tool& tool, int32_t mode, const Member* member, int32_t slotMask)
{
    if (mode == ToolList::kEquip && (tool.slotBits & slotMask) == 0) {
        return false;
    }
    return !member || !member->shell() || tool.usableBy(member->shell()->name.text());
}

} // namespace

void ToolList::build(PlayState& playState, int32_t mode, const Member* member, int32_t slotMask)
{
    mPlayState = &playState;
    clear();
    setSize(0, 0);
    if (mode == kEquip) {
        addItem("はずす", -1, kRemoveColor, kFont);
    }
    setTitle(mode == kSell ? "売る                    価格 所持" : "名前                    所持", kFont, Palette::kLabel);
    const Bag& bag = playState.bag();
    bool any = false;
    for (int32_t j = 0, n = bag.entryCount(); j < n; ++j) {
        const Bag::Entry& entry = *bag.entryAt(j);
        if (!fits(*entry.tool, mode, member, slotMask)) {
            continue;
        }
        String text(128);
        text.append("   ");
        text.append(entry.tool->name.text());
        text.padRight(kNameColumn);
        uint32_t color = Palette::kText;
        if (mode == kSell) {
            const int32_t price = entry.tool->sellPrice();
            if (price <= 0) {
                // Five blanks take the place of the price, so the count stays in its column. The
                // row is greyed but still listed.
                text.append("     ");
                color = Palette::kUnusable;
            } else {
                String number(16);
                number.formatIntInColumn(price, 5, false);
                text.append(number.text());
            }
        }
        String count(16);
        count.formatIntInColumn(entry.count, 5, false);
        text.append(count.text());
        // The id is the entry's index in the bag, not the row number: if entry 1 is filtered out,
        // the first two rows carry 0 and 2.
        Widget::Text* row = addItem(text.text(), j, color, kFont);
        addWidget(new Widget::Picture(entry.tool->icon, Picture::DrawState()), row->cursorX(), row->cursorY(), false);
        any = true;
    }
    // The row for taking equipment off does not count, so an equip list without candidates shows
    // both it and this line.
    if (!any) {
        addLine("アイテムなし！", Palette::kText, kFont);
    }
    setVisibleItems(kVisibleRows);
}

const Database::Tool* ToolList::selectedTool()
{
    const int32_t id = cursorId();
    // Covers a list not yet built as well as ids below zero, so callers need only test for null.
    return mPlayState && id >= 0 ? mPlayState->bag().toolAt(id) : nullptr;
}

void ToolList::draw(bool showCursor)
{
    MenuWindow::draw(showCursor, -1);
    if (const Database::Tool* tool = selectedTool()) {
        tool->drawInfo(screenX(1.f) + kInfoGap, screenY(0.f));
    }
}
