/*
 * Plays a queue of conversation lines one at a time, each spoken line waiting for the reader's
 * button. addLine, directly or through say and sayNotice, appends to mPending; update, run once a
 * frame, calls nextLine when the box has been read and the shown faces have reached their
 * brightness. The typing count is shared with drawing: the draw pass advances it, and readerDone
 * compares it with kWhole to tell a revealing press from a finishing one.
 */
#include "interface/talk/TalkWindow.h"

#include "interface/gui/GuiText.h"
#include "interface/talk/FaceManager.h"

#include "foundation/configuration/Buttons.h"

#include "Tarvik/Base/ShiftJis.h"

namespace {

// The full-width space before a named speaker's text.
const char* const kIndent = "\x81\x40";

// Lines are wrapped to the box: 35 columns with the 26-unit font.
int32_t wrapColumns()
{
    // A 26-unit font has half-width columns of 13 units: 512 / 13 gives 39, and 4 less leaves 35.
    return TalkWindow::TextBox::kWidth / (GuiText::fontSize(TalkWindow::TextBox::kFont) / 2) - 4;
}

} // namespace

TalkWindow::TextBox::TextBox()
    : mVisible(false), mX(0), mY(-180), mTyped(0), mFramed(true), mAwaiting(false), mDecideOnly(false)
{
}

void TalkWindow::TextBox::setPosition(int32_t x, int32_t y)
{
    mX = x;
    mY = y;
}

void TalkWindow::TextBox::setLine(const char* name, const char* text, bool framed, bool decideOnly)
{
    mTyped = 0;
    mName.assign(name ? name : "");
    // Without text the name and typing count have already been replaced, while the old text and a
    // pending wait stay as they were.
    if (!text || !text[0]) {
        mVisible = false;
        return;
    }
    mText.assign(text);
    mText.wrap(wrapColumns());
    mFramed = framed;
    mDecideOnly = decideOnly;
    mVisible = true;
    mAwaiting = true;
}

bool TalkWindow::TextBox::readerDone()
{
    if (!mAwaiting) {
        return true;
    }
    const bool pressed = mDecideOnly ? Buttons::isTriggered(Buttons::kDecide)
                                     : Buttons::isTriggered(Buttons::kDecide) ||
                                           Buttons::isTriggered(Buttons::kDown) || Buttons::isOn(Buttons::kSkip);
    if (!pressed) {
        return false;
    }
    // A held skip button passes here on one call and finishes on the next, so even skipped lines
    // are shown whole first.
    if (mTyped >= kWhole) {
        mAwaiting = false;
        return true;
    }
    mTyped = kWhole;
    return false;
}

void TalkWindow::TextBox::shownPart(String& out)
{
    const char* text = mText.text() ? mText.text() : "";
    const int32_t length = mText.length();
    int32_t taken = 0;
    // The budget is 2 x mTyped bytes, overshot by one when a two-byte character straddles it: "a"
    // and then such a character give 3 bytes at mTyped 1. Landing exactly on the end does not mark
    // the line whole; the next, larger budget does.
    while (taken < 2 * mTyped) {
        if (taken >= length) {
            mTyped = kWhole;
            break;
        }
        // A lead byte at the very end stands alone.
        taken += Tarvik::isLeadByte(text[taken]) && taken + 1 < length ? 2 : 1;
    }
    out.assign(text, taken);
}

bool TalkWindow::FaceSlot::isSettled()
{
    if (!mFace) {
        return true;
    }
    if (Buttons::isOn(Buttons::kSkip)) {
        mProgress = mTarget;
    }
    return mProgress == mTarget;
}

TalkWindow::TalkWindow() : mBusy(false), mAutoClear(true), mFacesShown(true)
{
    mFaces.element(0)->setSide(0);
    mFaces.element(1)->setSide(1);
}

TalkWindow::~TalkWindow()
{
    clear();
}

void TalkWindow::say(int32_t side, const char* speaker, const char* text)
{
    const FaceManager* faces = FaceManager::instance();
    const Face* face = faces ? faces->find(speaker) : nullptr;
    addLine(side, face, face ? face->displayName.text() : speaker, text);
}

void TalkWindow::sayNotice(int32_t side, const char* speaker, const char* text)
{
    say(side, speaker, text);
    // Relies on say having just appended its line at the end of the queue.
    mPending.last()->decideOnly = true;
}

void TalkWindow::addLine(int32_t side, const Face* face, const char* shownName, const char* text)
{
    Line* line = new Line();
    // Scripts name the side; anything but the left is the right.
    line->side = side == 0 ? 0 : 1;
    line->face = face;
    line->speaker.assign(shownName ? shownName : "");
    if (text && text[0]) {
        if (shownName && shownName[0]) {
            line->text.reset(kLineCapacity);
            line->text.append(kIndent);
            line->text.append(text);
        } else {
            line->text.assign(text);
        }
    }
    mPending.add(line);
}

int32_t TalkWindow::update()
{
    bool ready = true;
    if (mFacesShown) {
        const bool left = mFaces.element(0)->isSettled();
        const bool right = mFaces.element(1)->isSettled();
        ready = left && right;
    }
    // Asked even while the faces move, so an early press already counts.
    ready = mBox.readerDone() && ready;
    if (!ready) {
        mBusy = true;
        return 0;
    }
    if (mPending.count() > 0) {
        nextLine();
        return 0;
    }
    if (mBusy) {
        if (mAutoClear) {
            clear();
        }
        // Has to follow clear(), which raises mBusy again; left set, it would make each later idle
        // update clear once more.
        mBusy = false;
    }
    return 1;
}

void TalkWindow::nextLine()
{
    mFaces.element(0)->setLit(false);
    mFaces.element(1)->setLit(false);
    // Face-only lines are used up on the way to the first spoken one. A silent left line followed
    // by a spoken right one therefore lights both faces in the same step.
    while (Line* line = mPending.first()) {
        FaceSlot& slot = *mFaces.element(line->side);
        slot.setFace(line->face);
        slot.setLit(true);
        const bool spoken = line->text.length() > 0;
        if (spoken) {
            mCurrentSpeaker.assign(line->speaker);
            mBox.setLine(line->speaker.text(), line->text.text(), true, line->decideOnly);
        }
        mPending.removeAt(0);
        if (spoken) {
            break;
        }
    }
}

void TalkWindow::clear()
{
    mFaces.element(0)->setFace(nullptr);
    mFaces.element(1)->setFace(nullptr);
    mBox.setLine(nullptr, nullptr, true);
    mPending.clear();
    mBusy = true;
    mAutoClear = true;
}
