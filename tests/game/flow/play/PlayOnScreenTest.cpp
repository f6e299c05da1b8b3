#include "PlayOnScreen.h"

#include "database/ToolTable.h"

#include "Tarvik/Graphics/Manager.h"

#include <gtest/gtest.h>

namespace {

// A gains window in the middle; above it the energy box of a drain at 35 %
// and the current energy, spent below 0, with its warning; under it the
// record of a second loop (three lines) and the money.
TEST_F(PlayOnScreen, GainsWindowAndTheStatusBoxes)
{
    VariableStore& variables = state->variables();
    variables.integer("progress") = 100;
    variables.integer("energy") = -50;
    variables.integer("loop") = 1;
    variables.integer("battleCount") = 12;
    variables.integer("winCount") = 9;
    variables.integer("score") = 4321;
    GainList& gains = state->gains();
    gains.setCaption("アイテムゲット");
    gains.addMoney(150);
    gains.addItem(Database::instance()->tools().find("薬草"));

    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    state->updateMessages();
    state->drawEnergyBox(3500, -390, 290);
    state->drawEnergy(70, 290);
    state->drawRecord(-390, -180);
    state->drawMoney(150, -180);
    settleLoads();
    manager->endFrame();
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    EXPECT_EQ(state->messageCount(), 1);
    expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, "status-boxes.ppm", kTolerance, kAllowed);
}

} // namespace
