/*
 * Draws the conversation and advances its animation, so both typing and face brightness move by
 * one step per draw call, not per update. TalkWindow::draw puts the faces down before the text
 * box, and the box draws its frame, then the name, then the typed part of the text.
 */
#include "interface/talk/TalkWindow.h"

#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"
#include "interface/talk/Face.h"

#include "picture/draw/DrawState.h"
#include "picture/manager/Manager.h"

namespace {

constexpr uint32_t kNameColor = 0xffa0a0ffu;

} // namespace

void TalkWindow::TextBox::drawText()
{
    if (!mVisible) {
        return;
    }
    ++mTyped;
    if (mFramed) {
        Gui::drawFrame(static_cast<float>(mX - kWidth / 2), static_cast<float>(mY + kTop), static_cast<float>(kWidth),
                       static_cast<float>(kHeight), Palette::kWhite, false);
    }
    // Runs after the increment, so a new line already shows its first two bytes on its first
    // frame.
    shownPart(mShown);
    const int32_t left = mX - kWidth / 2 + kMargin;
    int32_t penY = mY + kTop - kMargin;
    if (mName.length() > 0) {
        // The returned pen height puts the text below the name; without a name the text starts at
        // the top margin.
        penY = GuiText::print(mName.text(), kFont, kNameColor, left, penY);
    }
    GuiText::print(mShown.text(), kFont, Palette::kText, left, penY);
}

void TalkWindow::FaceSlot::draw()
{
    if (mFace) {
        // Half bright when dim, full when lit; with no light switched on an
        // ambient below white shows the face at that brightness.
        const float s = static_cast<float>(mProgress + 16) / 32.f;
        Picture::DrawState state;
        state.surface.ambient = Tarvik::Math::Vector3(s, s, s);
        Face::draw(mFace, mSide, state);
    }
    // Steps even without a face; a full change from 0 to 16 takes 16 draws.
    if (mProgress < mTarget) {
        ++mProgress;
    } else if (mProgress > mTarget) {
        --mProgress;
    }
}

void TalkWindow::draw()
{
    Picture::Manager* manager = Picture::Manager::instance();
    // Over the scene drawn so far.
    manager->drawLayers();
    if (mFacesShown) {
        mFaces.element(0)->draw();
        mFaces.element(1)->draw();
    }
    mBox.drawText();
    manager->drawLayers();
}
