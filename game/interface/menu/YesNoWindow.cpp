/*
 * Builds a two-answer question on MenuWindow and turns the result of update() into an id, with 0
 * kept for no answer.
 */
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/menu/YesNoWindow.h"

void YesNoWindow::setQuestion(const char* question, const char* yesText, const char* noText, bool cancelAnswersNo)
{
    mCancelAnswersNo = cancelAnswersNo;
    clear();
    addLine(question, Palette::kText, ScreenLayout::kFont);
    addItem(yesText ? yesText : "はい", kYes, Palette::kText, ScreenLayout::kFont);
    addItem(noText ? noText : "いいえ", kNo, Palette::kText, ScreenLayout::kFont);
    setCentre(0, 0);
}

int32_t YesNoWindow::select()
{
    int32_t answer = 0;
    switch (update()) {
    case kDecided:
        answer = cursorId();
        break;
    case kCancelled:
        // Without mCancelAnswersNo a cancel also gives 0, so the caller can't tell it from an open
        // question, and the cursor is not reset.
        answer = mCancelAnswersNo ? kNo : 0;
        break;
    default:
        break;
    }
    if (answer != 0) {
        resetCursor();
    }
    return answer;
}
