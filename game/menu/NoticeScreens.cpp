// The two camp screens that only show something: the play log and the
// quick save's notice.

#include "menu/Intermission.h"

#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"

namespace {

constexpr int32_t kRepeatPeriod = 4;

} // namespace

namespace Intermission {

Log::Log(PlayState& playState)
{
    mWindow.setTopLeft(ScreenLayout::kLeft, ScreenLayout::kTop);
    const PlayLog& log = playState.log();
    for (int32_t i = 0; i < log.count(); ++i) {
        mWindow.addItem(log.line(i), 0, Palette::kText, ScreenLayout::kFont);
    }
    mWindow.setVisibleItems(kVisibleLines);
}

int32_t Log::update(PlayState&)
{
    mWindow.draw(true, -1);
    // Deciding on a line closes the log just as cancelling does.
    return mWindow.update() != MenuWindow::kNothing ? 1 : 0;
}

QuickSave::QuickSave(PlayState& playState)
{
    // Storing in the constructor makes it happen once per opening, not once per frame.
    if (Sequence* sequence = Sequence::instance()) {
        sequence->storeMemorySave(playState);
    }
    mWindow.addLine("メモリセーブしました", Palette::kWhite, ScreenLayout::kFont);
    mWindow.addLine("注意！　ゲームを終了させるとデータは失われます", Palette::kWhite, ScreenLayout::kFont);
    mWindow.setCentre(0, 0);
}

int32_t QuickSave::update(PlayState&)
{
    // The window is only drawn, never updated; the key is read straight from Buttons.
    mWindow.draw(false, -1);
    return Buttons::isRepeated(Buttons::kDecide, kRepeatPeriod) ? 1 : 0;
}

} // namespace Intermission
