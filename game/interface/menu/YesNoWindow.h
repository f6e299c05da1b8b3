#pragma once

#include "interface/menu/MenuWindow.h"

#include <cstdint>

// A question with two rows, yes (id 1) and no (id 2), centred on the
// screen.
class YesNoWindow : public MenuWindow {
public:
    enum : int32_t { kYes = 1, kNo = 2 };

    YesNoWindow() : mCancelAnswersNo(false) {}

    // Null texts stand for "はい" and "いいえ".
    void setQuestion(const char* question, const char* yesText, const char* noText, bool cancelAnswersNo);
    // kYes or kNo once answered (cancel answers kNo when the question says
    // so), else 0; an answer puts the cursor back on the first row.
    int32_t select();

private:
    bool mCancelAnswersNo;
};
