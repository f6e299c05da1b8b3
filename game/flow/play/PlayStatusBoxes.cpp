// The status boxes of the play state that the camp menu, the shop and a
// drain in progress show: energy, record and money.

#include "flow/play/PlayState.h"

#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kGaugeFill = 0xff88ff00u;
constexpr uint32_t kGaugeBack = 0xff880000u;
constexpr int32_t kLineHeight = 20;
// The energy box's gauge is this many units wide per 10000 of maximum.
constexpr int32_t kGaugeScale = 288;
constexpr int32_t kDrainX = -160;
constexpr int32_t kDrainY = 20;

// The text layer, or null in a game run by a tool (no screen to draw on).
Picture::TextWriter* textWriter()
{
    Picture::Manager* manager = Picture::Manager::instance();
    return manager ? &manager->textWriter() : nullptr;
}

void frame(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Gui::drawFrame(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height), Palette::kWhite, false);
}

} // namespace

void PlayState::drawEnergyBox(int32_t energy, int32_t x, int32_t y) const
{
    Picture::TextWriter* writer = textWriter();
    if (!writer) {
        return;
    }
    const int32_t maximum = maxEnergy();
    const float f = static_cast<float>(energy) / static_cast<float>(maximum);
    frame(x, y, 320, 40);
    char line[64];
    // Held in the int range before the cast: an energy a script set far
    // past the maximum shows as a large share, not undefined behaviour.
    const float percent = std::clamp(f * 100.0f, -1.0e9f, 1.0e9f);
    std::snprintf(line, sizeof line, "エタノール残量%d％", static_cast<int32_t>(percent));
    writer->setFont(1);
    writer->setColor(Palette::kText);
    writer->setPosition(x, y);
    writer->print(line);
    if (energy <= 0) {
        writer->setFont(0);
        writer->setColor(Palette::kWarning);
        writer->setPosition(x + 192, y - 4);
        writer->print("EP回復・逃走不可！");
    }
    Gui::drawGauge(f, kGaugeFill, kGaugeBack, static_cast<float>(x + 16), static_cast<float>(y - 30),
                   static_cast<float>(int64_t(maximum) * kGaugeScale / 10000), 16.0f, 0.0f);
}

void PlayState::drawDrainingEnergy(int32_t energy) const
{
    drawEnergyBox(energy, kDrainX, kDrainY);
}

void PlayState::drawEnergy(int32_t x, int32_t y) const
{
    drawEnergyBox(std::max(mVariables.integerValue("energy"), 0), x, y);
}

void PlayState::drawRecord(int32_t x, int32_t y) const
{
    Picture::TextWriter* writer = textWriter();
    if (!writer) {
        return;
    }
    const int32_t loops = mVariables.integerValue("loop");
    const int32_t lines = loops != 0 ? 3 : 2;
    frame(x, y, 240, lines * kLineHeight);
    writer->setFont(1);
    writer->setColor(Palette::kText);
    writer->setPosition(x, y);
    writer->print("戦闘数");
    writer->print("勝利数");
    if (loops != 0) {
        writer->print("クリア数");
    }
    writer->setPosition(x + 96, y);
    writer->printNumber(mVariables.integerValue("battleCount"), 3, false);
    writer->printNumber(mVariables.integerValue("winCount"), 3, false);
    if (loops != 0) {
        writer->printNumber(loops, 3, false);
    }
}

void PlayState::drawMoney(int32_t x, int32_t y) const
{
    Picture::TextWriter* writer = textWriter();
    if (!writer) {
        return;
    }
    frame(x, y, 240, kLineHeight);
    writer->setFont(1);
    writer->setColor(Palette::kText);
    writer->setPosition(x, y);
    writer->print("所持金");
    writer->setPosition(x + 64, y);
    writer->printNumber(mVariables.integerValue("score"), 8, false);
}
