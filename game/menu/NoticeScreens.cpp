// The two camp screens that only show something: the play log and the
// quick save's notice.

#include "menu/Intermission.h"

#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"

namespace {

constexpr uint32_t kTextColour = 0xffc0c0c0u;
constexpr uint32_t kNoticeColour = 0xffffffffu;
constexpr int32_t kFont = 1;
constexpr int32_t kLeft = -320;
constexpr int32_t kTop = 240;
constexpr int32_t kRepeatPeriod = 4;

} // namespace

namespace Intermission {

Log::Log(PlayState& playState)
{
    mWindow.setTopLeft(kLeft, kTop);
    const PlayLog& log = playState.log();
    for (int32_t i = 0; i < log.count(); ++i) {
        mWindow.addItem(log.line(i), 0, kTextColour, kFont);
    }
    mWindow.setVisibleItems(kVisibleLines);
}

int32_t Log::update(PlayState&)
{
    mWindow.draw(true, -1);
    return mWindow.update() != MenuWindow::kNothing ? 1 : 0;
}

QuickSave::QuickSave(PlayState& playState)
{
    if (Sequence* sequence = Sequence::instance()) {
        sequence->storeMemorySave(playState);
    }
    mWindow.addLine("メモリセーブしました", kNoticeColour, kFont);
    mWindow.addLine("注意！　ゲームを終了させるとデータは失われます", kNoticeColour, kFont);
    mWindow.setCentre(0, 0);
}

int32_t QuickSave::update(PlayState&)
{
    mWindow.draw(false, -1);
    return Buttons::isRepeated(Buttons::kDecide, kRepeatPeriod) ? 1 : 0;
}

} // namespace Intermission
