#include "interface/menu/YesNoWindow.h"

namespace {

constexpr uint32_t kTextColour = 0xffc0c0c0u;
constexpr int32_t kFont = 1;

} // namespace

void YesNoWindow::setQuestion(const char* question, const char* yesText, const char* noText, bool cancelAnswersNo)
{
    mCancelAnswersNo = cancelAnswersNo;
    clear();
    addLine(question, kTextColour, kFont);
    addItem(yesText ? yesText : "はい", kYes, kTextColour, kFont);
    addItem(noText ? noText : "いいえ", kNo, kTextColour, kFont);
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
