#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "interface/menu/MenuWindow.h"
#include "menu/ToolList.h"

#include "database/Database.h"

#include <cstdint>

class BitArray;
class PlayState;

// One tool of a shop's shelf and whether it is on sale at this opening.
struct ShopStock {
    const Database::Tool* tool = nullptr;
    bool onSale = false;
};

// The shelf: one row per tool on sale with its price and the bag's count,
// red while the money is short or the bag holds all it can of the tool;
// "品切れ" for the others.
class ShopBuyList {
public:
    ShopBuyList(PlayState& playState, const Array2D<ShopStock>& stock);

    void fill(const Array2D<ShopStock>& stock);
    // 0 while open, 2 once cancelled.
    int32_t update(const Array2D<ShopStock>& stock);

    const MenuWindow& window() const { return mWindow; }

private:
    bool canBuy(const Database::Tool* tool, int32_t score) const;

    PlayState& mPlayState;
    MenuWindow mWindow;
};

// The bag with the selling prices.
class ShopSellList {
public:
    explicit ShopSellList(PlayState& playState);

    // 0 while open, 2 once cancelled.
    int32_t update(PlayState& playState);

    const ToolList& list() const { return mList; }

private:
    ToolList mList;
};

// The buy-and-sell screen of a shop over the field: the top menu "買う",
// "売る", "さよなら", the shelf to buy from and the bag to sell from. Money
// is the play state's "score", goods go into and out of its bag. The shop
// command owns it and runs it once per frame until it closes.
class ShopMenu {
public:
    using Stock = ShopStock;

    // The shelf's tools in their order, one on-sale bit per tool.
    ShopMenu(PlayState& playState, const Array2D<const Database::Tool*>& tools, const BitArray& onSale);
    ~ShopMenu();
    ShopMenu(const ShopMenu&) = delete;
    ShopMenu& operator=(const ShopMenu&) = delete;

    // One frame; true once the player leaves the shop.
    bool update();

    const MenuWindow& menu() const { return mMenu; }
    ShopBuyList* buyList() const { return mBuyList.get(); }
    ShopSellList* sellList() const { return mSellList.get(); }

private:
    PlayState& mPlayState;
    Array2D<Stock> mStock;
    MenuWindow mMenu;
    AutoPtr<ShopBuyList> mBuyList;
    AutoPtr<ShopSellList> mSellList;
};
