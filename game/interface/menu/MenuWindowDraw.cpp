/*
 * Draws a menu window back to front: frame, scroll bar, title, rows, then the cursor. Rows are
 * placed with the scroll as it stands on entry; only afterwards is the scroll moved to hold the
 * cursor's row, so a jump shows in the rows one frame late.
 */
#include "interface/menu/MenuWindow.h"

#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"

namespace {

constexpr int32_t kScrollBarWidth = 8;
constexpr uint32_t kScrollTrack = 0x88888888u;

} // namespace

void MenuWindow::draw(bool drawCursor, int32_t highlightId)
{
    mVisibleSelectable = 0;
    ++mFramesShown;
    const int32_t left = screenX(0.f);
    const int32_t top = screenY(0.f);
    Gui::drawFrame(static_cast<float>(left), static_cast<float>(top), static_cast<float>(mWidth),
                   static_cast<float>(totalHeight()), mFrameColor, false);
    if (mContentHeight > mHeight) {
        drawScrollBar();
    }
    if (mTitle.length() > 0) {
        GuiText::print(mTitle.text(), mTitleFont, mTitleColor, left, top);
    }
    const int32_t originY = contentTop() + mScroll;
    for (List<Widget::Widget>::Iterator i(mWidgets); !i.atEnd(); i.next()) {
        Widget::Widget* widget = i.current();
        const int32_t offset = mScroll + widget->y;
        // Rows are drawn whole or not at all. With mHeight 100 and a row 20 high, offsets 0 to -80
        // pass; at -81 the row's bottom edge would stick out.
        if (offset <= 0 && offset >= widget->height - mHeight) {
            widget->draw(left, originY, widget->id == highlightId);
            if (widget->selectable) {
                ++mVisibleSelectable;
            }
        }
    }
    if (const Widget::Widget* widget = cursorWidget()) {
        // In view for the next frame.
        if (widget->y + mScroll > 0) {
            mScroll = -widget->y;
        } else if (widget->y + mScroll < widget->height - mHeight) {
            // Puts the row's bottom on the content's bottom: with mHeight 100, height 20 and y
            // -120 the scroll becomes 40, and the offset -80.
            mScroll = widget->height - mHeight - widget->y;
        }
        if (drawCursor) {
            mMenuCursor.setTarget(cursorTargetX(), cursorTargetY());
            mMenuCursor.step();
            mMenuCursor.draw();
        }
    }
}

void MenuWindow::drawScrollBar()
{
    const float x = static_cast<float>(screenX(0.f) + mWidth);
    const float trackTop = static_cast<float>(contentTop());
    const float height = static_cast<float>(mHeight);
    const float content = static_cast<float>(mContentHeight);
    Gui::drawRect(x, trackTop, kScrollBarWidth, height, kScrollTrack);
    // Content 200 in a height of 100, scrolled by 40, puts the thumb 20 below the track's top with
    // length 50.
    const float thumbTop = trackTop - height * (static_cast<float>(mScroll) / content);
    float thumbLength = height * (height / content);
    const float trackBottom = trackTop - height;
    // A scroll beyond content minus height would push the thumb out of the track, so it is
    // shortened instead.
    if (thumbTop - thumbLength < trackBottom) {
        thumbLength = thumbTop - trackBottom;
    }
    Gui::drawRect(x, thumbTop, kScrollBarWidth, thumbLength, Palette::kWhite);
}
