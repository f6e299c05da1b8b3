/*
 * Buys and sells in the shop through key presses and checks the rows, their colours, the money and
 * the bag. `open()` builds a shop from tool names and on-sale bits and updates it once per frame
 * until it reports that it was left. The buy and sell lists exist only while they are open, so a
 * test enters one from the top menu before reading its window. Money is the script variable
 * "score", which tests set directly to reach the limits.
 */
#include "CampFixture.h"
#include "KeyFeed.h"

#include "database/Tool.h"
#include "foundation/containers/BitArray.h"
#include "menu/ShopMenu.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace {

using Rows = std::vector<std::string>;

// The colour of a row that can be bought; `kRed` marks one that is refused, for want of money or
// of room in the bag.
constexpr uint32_t kGrey = 0xffc0c0c0u;
constexpr uint32_t kRed = 0xffff8080u;

class Shop : public CampFixture {
protected:
    // A shop of those tools, each with its on-sale bit, run once per frame
    // from the top menu.
    void open(std::initializer_list<std::pair<const char*, bool>> shelf)
    {
        Array2D<const Database::Tool*> tools(static_cast<int32_t>(shelf.size()));
        BitArray onSale;
        // The bits need their size before any of them is set.
        onSale.setSize(tools.count());
        int32_t i = 0;
        for (const auto& [name, sale] : shelf) {
            *tools.element(i) = tool(name);
            // Index `i` moves on here, after the tool was stored, so a tool and its bit share one
            // index.
            onSale.set(i++, sale);
        }
        shop = std::make_unique<ShopMenu>(*state, tools, onSale);
        left = false;
        frameWork = [this] {
            // A shop that has been left is not updated again until `open()` builds a new one.
            if (!left) {
                left = shop->update();
            }
        };
        idle();
    }
    // A reference into the variable store, so tests can assign to it as well as read it.
    int32_t& score() { return state->variables().integer("score"); }
    // Valid only while the buy list is open, as the pointer is not checked; the same holds for
    // `sellWindow()`.
    const MenuWindow& buyWindow() const { return shop->buyList()->window(); }
    const MenuWindow& sellWindow() const { return shop->sellList()->list(); }
    static uint32_t colorOf(const MenuWindow& window, const std::string& text)
    {
        const Widget::Text* row = textRow(window, text);
        // A missing row gives 0, which equals none of the expected colours, so a wrong row text
        // fails the comparison.
        return row ? row->color() : 0;
    }

    std::unique_ptr<ShopMenu> shop;
    bool left = false;
};

TEST_F(Shop, BuyingWithTheLastMoneyTurnsEveryPricedRowRed)
{
    // Exactly one 薬草 at 8 and one 剣 at 40, which brings the money to 0.
    score() = 48;
    state->bag().add(tool("鉄の剣"));
    open({{"薬草", true}, {"鉄の剣", true}, {"紙切れ", true}});
    EXPECT_EQ(rows(shop->menu()), (Rows{"買う", "売る", "さよなら"}));
    decide();
    ASSERT_NE(shop->buyList(), nullptr);
    idle();
    // After three spaces come the name, padded to 20 bytes, then the price and the bag's count,
    // each right-aligned in 5 places.
    const std::string herb = "   薬草                    8    0";
    const std::string sword = "   剣                     40    1";
    const std::string paper = "   紙切れ                  0    0";
    EXPECT_EQ(rows(buyWindow()), (Rows{herb, sword, paper}));
    EXPECT_EQ(colorOf(buyWindow(), herb), kGrey);
    decide();
    EXPECT_EQ(score(), 40);
    down();
    decide();
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(state->bag().count(tool("鉄の剣")), 2);
    // The list stays open, so its counts and colours must follow the purchase: both tools now cost
    // more than the 0 left.
    EXPECT_EQ(colorOf(buyWindow(), "   薬草                    8    1"), kRed);
    EXPECT_EQ(colorOf(buyWindow(), "   剣                     40    2"), kRed);
    EXPECT_EQ(colorOf(buyWindow(), paper), kGrey) << "nothing is short of a price of 0";

    press(Key::kUp);
    decide();
    EXPECT_EQ(state->bag().count(tool("薬草")), 1) << "short of money nothing happens";
    cancel();
    EXPECT_EQ(shop->buyList(), nullptr) << "back to the top menu";
    cancel();
    EXPECT_TRUE(left);
}

// A tool the bag holds all it can of is refused as a short purse is: its
// row is red and choosing it takes no money.
TEST_F(Shop, AToolTheBagHoldsAllItCanOfIsRedAndNotSold)
{
    score() = 48;
    // One short of the limit, so that the first purchase fills the entry to 99999 and the second
    // meets a full bag with 40 still in hand.
    for (int32_t i = 0; i < Bag::kLargestCount - 1; ++i) {
        state->bag().add(tool("薬草"));
    }
    open({{"薬草", true}, {"鉄の剣", true}});
    decide();
    idle();
    decide();
    EXPECT_EQ(score(), 40);
    // The price 8 and the count 99999 touch, because the count fills its 5 places completely.
    const std::string fullHerb = "   薬草                    899999";
    EXPECT_EQ(rows(buyWindow()).front(), fullHerb);
    EXPECT_EQ(colorOf(buyWindow(), fullHerb), kRed);
    EXPECT_EQ(colorOf(buyWindow(), "   剣                     40    0"), kGrey);
    decide();
    EXPECT_EQ(score(), 40) << "no money for what the bag cannot take";
    EXPECT_EQ(state->bag().count(tool("薬草")), Bag::kLargestCount);
    down();
    decide();
    EXPECT_EQ(score(), 0) << "the rest of the shelf still sells";
    EXPECT_EQ(state->bag().count(tool("鉄の剣")), 1);
}

TEST_F(Shop, ANameLongerThanTheColumnIsCutBeforeATwoByteCharacter)
{
    open({{"Xとても長い名前の銀の首飾り", true}});
    decide();
    // The 20th byte would be the first half of の: the cut keeps 19 bytes
    // and pads one space, so the price stays in its column.
    EXPECT_EQ(rows(buyWindow()), (Rows{"   Xとても長い名前の銀    90    0"}));
}

TEST_F(Shop, APriceWiderThanItsColumnIsShownWhole)
{
    open({{"金塊", true}});
    decide();
    // The name's 4 bytes and 16 spaces make up the 20. The six digits overrun their 5 places and
    // push the count one place right instead of being cut.
    EXPECT_EQ(rows(buyWindow()), (Rows{"   金塊" + std::string(16, ' ') + "123456    0"}));
}

TEST_F(Shop, AShelfSoldOutCanOnlyBeLeftAndAnEmptyOneOnlySells)
{
    open({{"薬草", false}, {"鉄の剣", false}});
    decide();
    ASSERT_NE(shop->buyList(), nullptr);
    idle();
    EXPECT_EQ(rows(buyWindow()), (Rows{"品切れ", "品切れ"}));
    // Sold-out lines cannot be selected, so the cursor has no row to stand on and deciding buys
    // nothing.
    EXPECT_FALSE(buyWindow().hasCursor());
    decide();
    EXPECT_EQ(score(), 0);
    cancel();
    EXPECT_EQ(shop->buyList(), nullptr);

    // With nothing on the shelf the row 買う is left out, which puts 売る first.
    open({});
    EXPECT_EQ(rows(shop->menu()), (Rows{"売る", "さよなら"}));
    decide();
    EXPECT_NE(shop->sellList(), nullptr) << "the cursor starts on 売る";
}

TEST_F(Shop, SellingPaysAQuarterAndTheLastOfAllLeavesNoItems)
{
    for (const char* name : {"小石", "羽", "貝", "紙切れ", "鉄の剣"}) {
        state->bag().add(tool(name));
    }
    open({});
    decide();
    idle();
    // The sword bought at 40 sells for 10. The price column of 紙切れ stays blank, since it is worth
    // nothing.
    EXPECT_EQ(rows(sellWindow()), (Rows{"   小石                    1    1", "   羽                      1    1",
                                        "   貝                      1    1", "   紙切れ                       1",
                                        "   剣                     10    1"}));
    EXPECT_EQ(colorOf(sellWindow(), "   紙切れ                       1"), 0xff010101u);
    decide();
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(state->bag().count(tool("小石")), 0);
    EXPECT_EQ(rows(sellWindow()).front(), "   羽                      1    1") << "its row is gone";
    // With 小石 gone the rows are 羽, 貝, 紙切れ and 剣, so two steps from the top reach 紙切れ.
    down(2);
    decide();
    EXPECT_EQ(state->bag().count(tool("紙切れ")), 1) << "a price of 0 cannot be sold";
    EXPECT_EQ(score(), 1);
    // The sword pays 10 where only 3 still fit; a plain addition would overflow the integer.
    score() = INT_MAX - 3;
    down();
    decide();
    EXPECT_EQ(score(), INT_MAX) << "the money stops at the largest a save holds";
    // Empties the bag behind the open list, whose remaining rows now point at nothing that could
    // be sold.
    state->bag().clear();
    press(Key::kUp);
    decide();
    EXPECT_EQ(score(), INT_MAX) << "a row whose entry is gone sells nothing";
    for (int i = 0; i < 3; ++i) {
        state->bag().add(tool("羽"));
    }
    // The list is closed and entered again so that it is rebuilt from the bag, now three 羽. Two
    // sales leave one, and the third leaves the line saying there are no items.
    cancel();
    decide();
    idle();
    decide();
    decide();
    EXPECT_EQ(rows(sellWindow()), (Rows{"   羽                      1    1"}));
    decide();
    EXPECT_EQ(rows(sellWindow()), (Rows{"アイテムなし！"}));
}

} // namespace
