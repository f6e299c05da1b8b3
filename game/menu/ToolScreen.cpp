/*
 * Takes the player from the list through a question to a running script, one stage per frame. The
 * stage is told by which pointer is set: mScript first, then mQuestion, otherwise the list. The
 * list is drawn in all three but takes input only in the last, so its cursor rests while a
 * question or script is open.
 */
#include "menu/Intermission.h"

#include "database/Tool.h"
#include "flow/play/PlayState.h"
#include "foundation/text/String.h"
#include "interface/gui/ScreenLayout.h"

namespace Intermission {

Tool::Tool(PlayState& playState)
{
    mList.build(playState, ToolList::kUse, nullptr, 0);
    mList.setTopLeft(ScreenLayout::kLeft, ScreenLayout::kTop);
}

int32_t Tool::update(PlayState& playState)
{
    mList.draw(true);
    if (mScript.isSet()) {
        if (mScript->runEvent(playState.scriptHost()) != Script::kRunning) {
            mScript.reset();
            // The script's end closes the whole screen, so the list need not be rebuilt after the
            // script changes the bag.
            return 2;
        }
        return 0;
    }
    if (mQuestion.isSet()) {
        mQuestion->draw();
        switch (mQuestion->select()) {
        case YesNoWindow::kYes: {
            String path(256);
            path.append(kScriptFolder);
            path.append(mAsked->script.text());
            path.append(".txt");
            // Only loaded here; with mScript set, the next frame's update begins running it.
            mScript.reset(new Script());
            mScript->loadFile(path.text(), playState.scriptHost());
            mQuestion.reset();
            break;
        }
        case YesNoWindow::kNo:
            mQuestion.reset();
            break;
        default:
            break;
        }
        return 0;
    }
    const int32_t result = mList.update();
    if (result == MenuWindow::kDecided) {
        const Database::Tool* tool = mList.selectedTool();
        // Deciding on a tool without a script does nothing and leaves the list open.
        if (tool && tool->script.length() > 0) {
            String question(128);
            question.append(tool->name.text());
            question.append("を使います");
            mQuestion.reset(new YesNoWindow());
            mQuestion->setQuestion(question.text(), nullptr, nullptr, true);
            mAsked = tool;
        }
    }
    return result == MenuWindow::kCancelled ? 2 : 0;
}

} // namespace Intermission
