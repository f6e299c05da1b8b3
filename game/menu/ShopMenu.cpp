/*
 * Runs a shop as a top menu with at most one sub-list open, buying or selling. ShopMenu::update
 * gives the frame to the open list if there is one and deletes it once it reports non-zero, which
 * brings the top menu back on the next frame. Both lists change the same two things, the "score"
 * variable and the bag, and rebuild their rows after each deal so that counts, colours and ids
 * match the bag again. The shelf itself is fixed when the shop opens.
 */
#include "menu/ShopMenu.h"

#include "database/Tool.h"
#include "flow/play/PlayState.h"
#include "foundation/containers/BitArray.h"
#include "foundation/text/String.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "picture/draw/DrawState.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t kListTop = 112;
// The shelf's names are cut or padded to this many bytes, never inside a
// two-byte character, so the prices stand in one column.
constexpr int32_t kNameBytes = 20;
constexpr int32_t kBuyInfoGap = 64;

enum : int32_t { kBuy = 0, kSell = 1, kLeave = 2 };

// Returns a reference into the play state's variables, so assigning through it changes the
// player's money directly.
int32_t& money(PlayState& playState)
{
    return playState.variables().integer("score");
}

void appendNumber(String& text, int32_t value)
{
    String number(16);
    number.formatIntInColumn(value, 5, false);
    text.append(number.text());
}

} // namespace

ShopMenu::ShopMenu(PlayState& playState, const Array2D<const Database::Tool*>& tools, const BitArray& onSale)
    : mPlayState(playState)
{
    mStock.setSize(tools.count());
    for (int32_t i = 0; i < tools.count(); ++i) {
        mStock.element(i)->tool = *tools.element(i);
        // A tool beyond the end of the bit array counts as not on sale.
        mStock.element(i)->onSale = i < onSale.size() && onSale.test(i);
    }
    // A shop without tools offers only selling and leaving.
    if (mStock.count() > 0) {
        mMenu.addItem("買う", kBuy, Palette::kText, 1);
    }
    mMenu.addItem("売る", kSell, Palette::kText, 1);
    mMenu.addItem("さよなら", kLeave, Palette::kText, 1);
    mMenu.setTopLeft(ScreenLayout::kLeft, kListTop);
}

ShopMenu::~ShopMenu() = default;

bool ShopMenu::update()
{
    mPlayState.drawMoney(ScreenLayout::kLeft, ScreenLayout::kTop);
    if (mBuyList.isSet()) {
        if (mBuyList->update(mStock) != 0) {
            mBuyList.reset();
        }
        // Returns even when the list has just been deleted, so the top menu does not react to the
        // same frame's input.
        return false;
    }
    if (mSellList.isSet()) {
        if (mSellList->update(mPlayState) != 0) {
            mSellList.reset();
        }
        return false;
    }
    mMenu.draw(true, -1);
    switch (mMenu.update()) {
    case MenuWindow::kCancelled:
        return true;
    case MenuWindow::kDecided:
        switch (mMenu.cursorId()) {
        case kBuy:
            mBuyList.reset(new ShopBuyList(mPlayState, mStock));
            break;
        case kSell:
            mSellList.reset(new ShopSellList(mPlayState));
            break;
        default:
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

ShopBuyList::ShopBuyList(PlayState& playState, const Array2D<ShopStock>& stock) : mPlayState(playState)
{
    // The words stand over the row's columns: three spaces, 20 bytes of name and two numbers five
    // wide end the price at byte 28 and the count at byte 33.
    mWindow.setTitle("買う                    価格 所持", 0, Palette::kLabel);
    fill(stock);
    mWindow.setTopLeft(ScreenLayout::kLeft, kListTop);
}

void ShopBuyList::fill(const Array2D<ShopStock>& stock)
{
    mWindow.clear();
    const int32_t score = money(mPlayState);
    for (int32_t i = 0; i < stock.count(); ++i) {
        const ShopStock& entry = *stock.element(i);
        // Sold-out rows are plain lines without an id. Rows with an id therefore have a tool,
        // which update relies on when it follows the pointer.
        if (!entry.onSale || !entry.tool) {
            mWindow.addLine("品切れ", Palette::kUnusable, 0);
            continue;
        }
        String text(128);
        text.append("   ");
        text.appendPadded(entry.tool->name.text(), kNameBytes);
        appendNumber(text, entry.tool->price);
        appendNumber(text, mPlayState.bag().count(entry.tool));
        const uint32_t color = canBuy(entry.tool, score) ? Palette::kText : Palette::kWarning;
        // The id is the index in the stock, not the row among those on sale, so update can look
        // the tool up directly.
        Widget::Text* row = mWindow.addItem(text.text(), i, color, 0);
        // The icon is laid over the three spaces that begin the row's text.
        mWindow.addWidget(new Widget::Picture(entry.tool->icon, Picture::DrawState()), row->cursorX(), row->cursorY(),
                          false);
    }
}

bool ShopBuyList::canBuy(const Database::Tool* tool, int32_t score) const
{
    // Exactly enough money will do: 100 buys a tool priced 100.
    return score >= tool->price && mPlayState.bag().hasRoomFor(tool);
}

int32_t ShopBuyList::update(const Array2D<ShopStock>& stock)
{
    mWindow.draw(true, -1);
    const int32_t id = mWindow.cursorId();
    if (id >= 0 && id < stock.count()) {
        stock.element(id)->tool->drawInfo(mWindow.screenX(1.f) + kBuyInfoGap, mWindow.screenY(0.f));
    }
    const int32_t result = mWindow.update();
    // Read again because the window's update may have moved the cursor since the info box was
    // drawn.
    const int32_t chosen = mWindow.cursorId();
    if (result == MenuWindow::kDecided && chosen >= 0 && chosen < stock.count()) {
        const Database::Tool* tool = stock.element(chosen)->tool;
        int32_t& score = money(mPlayState);
        // Short of money or of room in the bag nothing happens: no sound, no
        // notice; the row stands in red.
        if (canBuy(tool, score)) {
            score -= tool->price;
            mPlayState.bag().add(tool);
            // The whole shelf is filled again, since less money can turn other rows red too.
            fill(stock);
        }
    }
    return result == MenuWindow::kCancelled ? 2 : 0;
}

ShopSellList::ShopSellList(PlayState& playState)
{
    mList.build(playState, ToolList::kSell, nullptr, 0);
    mList.setTopLeft(ScreenLayout::kLeft, kListTop);
}

int32_t ShopSellList::update(PlayState& playState)
{
    // The list is drawn before a sale is carried out, so the new counts show from the next frame.
    const int32_t result = mList.update();
    mList.draw(true);
    if (result == MenuWindow::kDecided) {
        Bag& bag = playState.bag();
        // A row whose entry is gone sells nothing.
        const Bag::Entry* entry = bag.entryAt(mList.cursorId());
        // Tools without a positive selling price stay in the bag, though their rows can be chosen.
        if (entry && entry->tool->sellPrice() > 0) {
            // Read before takeAt changes the bag that the entry belongs to. It is 64 bits wide so
            // the sum cannot overflow before it is capped: 2147483600 + 100 becomes 2147483647.
            const int64_t price = entry->tool->sellPrice();
            bag.takeAt(mList.cursorId());
            int32_t& score = money(playState);
            // The money stops at the largest value a save holds.
            score = static_cast<int32_t>(std::min<int64_t>(int64_t(score) + price, INT32_MAX));
            mList.build(playState, ToolList::kSell, nullptr, 0);
        }
    }
    return result == MenuWindow::kCancelled ? 2 : 0;
}
