#include "CampFixture.h"
#include "PlayOnScreen.h"

#include "foundation/Nml/TextSource.h"
#include "interface/gui/Gui.h"
#include "menu/CampMenu.h"
#include "menu/Intermission.h"
#include "menu/ShopMenu.h"
#include "picture/manager/DrawQueue.h"

#include "Tarvik/Graphics/Manager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The camp menu and the shop on screen, over the menu tests' database: a
// party of two with some money, battles and energy.
class CampOnScreen : public PlayOnScreen {
protected:
    void SetUp() override
    {
        PlayOnScreen::SetUp();
        VariableStore& variables = state->variables();
        variables.integer("progress") = 20;
        variables.integer("energy") = 2000;
        variables.integer("battleCount") = 7;
        variables.integer("winCount") = 6;
        variables.integer("score") = 50;
        state->party().addMember("剣士アルト");
        state->party().addMember("術師マリカ");
    }

    void installDocuments() override { CampDocuments::install(); }

    // Frames of the update, the last one drawn and compared.
    void expectFrameLike(const std::function<void()>& update, int frames, const char* reference)
    {
        Picture::Manager* manager = Picture::Manager::instance();
        manager->setSkipping(true);
        for (int i = 1; i < frames; ++i) {
            manager->beginFrame();
            update();
            manager->queues().flushAll();
            manager->endFrame();
        }
        manager->setSkipping(false);
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        graphics.beginDraw();
        manager->beginFrame();
        update();
        settleLoads();
        manager->queues().flushAll();
        manager->endFrame();
        const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
        graphics.endDraw();
        expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, reference, kTolerance, kAllowed);
    }
};

// The command rows with the memory save, the money, record and energy boxes
// and the party panel's frame (the members' panels are the battle's).
TEST_F(CampOnScreen, TheMainScreen)
{
    CampMenu camp(*state, false, true);
    expectFrameLike(
        [&] {
            Gui::drawWall();
            camp.update();
        },
        20, "camp-main.ppm");
}

// The shelf with a price the money cannot pay in red, a sold-out line and
// the info box of the sword under the cursor.
TEST_F(CampOnScreen, TheShopsBuyList)
{
    state->bag().add(Database::instance()->tools().find("薬草"));
    const char* names[] = {"鉄の剣", "薬草", "大剣", "兜"};
    Array2D<ShopStock> stock(4);
    for (int32_t i = 0; i < 4; ++i) {
        stock.element(i)->tool = Database::instance()->tools().find(names[i]);
        stock.element(i)->onSale = i != 3;
    }
    ShopBuyList list(*state, stock);
    expectFrameLike(
        [&] {
            state->drawMoney(-320, 240);
            list.update(stock);
        },
        20, "shop-buy.ppm");
}

// The grid tinted by the cells' places behind two members in the front row
// and one in the rear, the cursor on the first member with its cell's text
// (the members' figures and faces are the battle's and the talk's).
TEST_F(CampOnScreen, TheFormation)
{
    state->party().addMember("槍兵ロウ");
    Party::Slot* rear = state->party().slotAt(0, 2);
    ASSERT_NE(rear, nullptr);
    rear->row = 2;
    rear->column = 0;
    // The screen's cell picture from the data tree, past the documents in
    // memory.
    Nml::setTextSource(nullptr);
    Intermission::Formation formation(*state);
    expectFrameLike(
        [&] {
            Gui::drawWall();
            formation.update(*state);
        },
        20, "formation.ppm");
}

} // namespace
