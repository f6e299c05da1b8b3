// The play state's notices: message windows shown one at a time, the
// pending gains that become one, and the energy meter behind them.

#include "flow/play/PlayState.h"

#include "foundation/configuration/Buttons.h"
#include "interface/gui/Palette.h"
#include "picture/manager/Manager.h"

namespace {

constexpr int32_t kMessageFont = 1;
// Holding the button closes one window a frame at first, then one every 4
// frames from the 32nd on.
constexpr int32_t kClosePeriod = 4;

} // namespace

MenuWindow& PlayState::showMessage(const char* text)
{
    MenuWindow* window = mMessages.addNew();
    window->addLine(text, Palette::kText, kMessageFont);
    window->setCentre(0, 0);
    return *window;
}

bool PlayState::updateMessages()
{
    if (MenuWindow* gains = mGains.makeWindow()) {
        mMessages.add(gains);
    }
    if (MenuWindow* shown = mMessages.first()) {
        // A game run by a tool has no screen to draw on.
        if (Picture::Manager::instance()) {
            shown->draw(true, -1);
        }
        shown->update();
        if (Buttons::isRepeated(Buttons::kDecide, kClosePeriod)) {
            mMessages.removeAt(0);
        }
        return false;
    }
    return mEnergyMeter.update() == 1;
}

void PlayState::closeMessage()
{
    if (mMessages.count() > 0) {
        mMessages.removeAt(0);
    }
}
