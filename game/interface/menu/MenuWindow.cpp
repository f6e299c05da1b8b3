/*
 * Keeps a list of widgets in a box that grows as rows are added, and lets the player move a cursor
 * over the selectable ones. The anchor holds the centre of the content box; screen positions are
 * worked out from it, the size and the title's height. The cursor is a row index that can go stale
 * when the list changes, so update and the look-ups reach it through cursorWidget, which settles
 * it first. update then turns the buttons into a decision, a move or a cancel.
 */
#include "interface/menu/MenuWindow.h"

#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"
#include "interface/gui/SystemPictures.h"

#include "foundation/configuration/Buttons.h"
#include "picture/manager/Manager.h"

#include <algorithm>

namespace {

// Repeats of the cursor and page buttons after the first 32 steps.
constexpr int32_t kRepeatPeriod = 4;
// setVisibleItems holds the width between these.
constexpr int32_t kNarrowest = 1;
constexpr int32_t kWidest = 1024;

uint32_t gInputUpdates = 0;

bool repeated(int32_t button)
{
    return Buttons::isRepeated(button, kRepeatPeriod);
}

} // namespace

uint32_t MenuWindow::inputUpdates()
{
    return gInputUpdates;
}

MenuWindow::MenuWindow() : mAnchor(0.f, 0.f, 0.f)
{
    reset();
}

// The anchor and the menu cursor's place are kept, so until a position is set again the box grows
// from the old anchor.
void MenuWindow::reset()
{
    clear();
    mWidth = 0;
    mHeight = 0;
    mScroll = 0;
    mFramesShown = 0;
    mTopLeftAnchoring = true;
    mCursor = 0;
    mHasCursor = false;
    mFrameColor = Palette::kWhite;
    mPagingMode = 2;
    mScreenAnchor = true;
    mTitle.assign("");
    mTitleHeight = 0;
    mTitleFont = 0;
    mTitleColor = Palette::kWhite;
}

// Size and scroll stay, so refilling with fewer rows does not shrink the window.
void MenuWindow::clear()
{
    mWidgets.clear();
    mContentHeight = 0;
    mVisibleSelectable = 0;
}

int32_t MenuWindow::addWidget(Widget::Widget* widget, int32_t x, int32_t y, bool selectable)
{
    widget->selectable = selectable;
    widget->x = x;
    widget->y = y;
    const int32_t index = mWidgets.count();
    if (!mHasCursor && selectable) {
        mCursor = index;
        mHasCursor = true;
    }
    mWidgets.add(widget);
    // y runs upwards, so rows below the top have a negative y: a row 20 high at y -40 reaches 60
    // down.
    mContentHeight = std::max(mContentHeight, widget->height - y);
    growTo(x + widget->width, widget->height - y);
    return index;
}

Widget::Text* MenuWindow::addText(const char* text, uint32_t color, int32_t font, int32_t x, int32_t y,
                                  bool selectable)
{
    Widget::Text* widget = new Widget::Text();
    widget->setText(text, color, font);
    addWidget(widget, x, y, selectable);
    return widget;
}

Widget::Text* MenuWindow::addLine(const char* text, uint32_t color, int32_t font)
{
    return addText(text, color, font, 0, -mContentHeight, false);
}

Widget::Text* MenuWindow::addItem(const char* text, int32_t id, uint32_t color, int32_t font)
{
    Widget::Text* widget = addText(text, color, font, 0, -mContentHeight, true);
    widget->id = id;
    return widget;
}

// The index must be one that addWidget returned since the last clear.
Widget::Widget* MenuWindow::setItemId(int32_t index, int32_t id)
{
    Widget::Widget* widget = mWidgets.get(index);
    widget->id = id;
    return widget;
}

void MenuWindow::setTitle(const char* text, int32_t font, uint32_t color)
{
    mTitle.assign(text);
    mTitleFont = font;
    mTitleColor = color;
    int32_t textWidth = 0;
    GuiText::measure(mTitle.text(), font, &textWidth, &mTitleHeight);
    // Only the width grows: the title's height is kept apart from mHeight and added by
    // totalHeight.
    growTo(textWidth, mHeight);
}

void MenuWindow::setCentre(float x, float y)
{
    mScreenAnchor = true;
    mAnchor = Tarvik::Math::Vector3(x, y, 0.f);
    mTopLeftAnchoring = false;
}

void MenuWindow::setTopLeft(int32_t x, int32_t y)
{
    mScreenAnchor = true;
    // The corner is turned into a centre: (-100, 50) with a size of 200 x 80 stores (0, 10), from
    // which screenX(0) and screenY(0) give the corner back.
    mAnchor = Tarvik::Math::Vector3(static_cast<float>(x + mWidth / 2), static_cast<float>(y - mHeight / 2), 0.f);
    mTopLeftAnchoring = true;
}

void MenuWindow::setWorldAnchor(const Tarvik::Math::Vector3& position)
{
    mScreenAnchor = false;
    mAnchor = position;
    mTopLeftAnchoring = false;
}

void MenuWindow::setSize(int32_t width, int32_t height)
{
    // Around a centre or a world anchor the box grows on both sides. Going on to setTopLeft would
    // tie a world anchor to the screen.
    if (!mTopLeftAnchoring) {
        mWidth = width;
        mHeight = height;
        return;
    }
    // Read under the old size, before width and height change, or the corner would shift.
    const int32_t left = screenX(0.f);
    const int32_t top = screenY(0.f);
    mWidth = width;
    mHeight = height;
    setTopLeft(left, top);
}

void MenuWindow::growTo(int32_t width, int32_t height)
{
    setSize(std::max(width, mWidth), std::max(height, mHeight));
}

void MenuWindow::shrinkTo(int32_t width, int32_t height)
{
    setSize(std::min(width, mWidth), std::min(height, mHeight));
}

// Call it after the rows are added, since each added widget can grow the window again. With rows
// 20 high under one line of 20, n = 3 gives a height of 80.
void MenuWindow::setVisibleItems(int32_t n)
{
    int32_t seen = 0;
    for (List<Widget::Widget>::Iterator i(mWidgets); !i.atEnd(); i.next()) {
        const Widget::Widget* widget = i.current();
        if (widget->selectable && ++seen == n) {
            const int32_t depth = widget->height - widget->y;
            // Shrinking and then growing to the same depth sets the height exactly, while the
            // width only stays within its limits.
            shrinkTo(kWidest, depth);
            growTo(kNarrowest, depth);
            return;
        }
    }
}

int32_t MenuWindow::cursorId()
{
    const Widget::Widget* widget = cursorWidget();
    return widget ? widget->id : -1;
}

void MenuWindow::setCursorById(int32_t id)
{
    mCursor = 0;
    mHasCursor = false;
    int32_t index = 0;
    for (List<Widget::Widget>::Iterator i(mWidgets); !i.atEnd(); i.next(), ++index) {
        if (i.current()->selectable && i.current()->id == id) {
            mCursor = index;
            mHasCursor = true;
            break;
        }
    }
    mMenuCursor.setFirstMove();
}

void MenuWindow::resetCursor()
{
    mScroll = 0;
    mCursor = 0;
    mHasCursor = false;
    int32_t index = 0;
    for (List<Widget::Widget>::Iterator i(mWidgets); !i.atEnd(); i.next(), ++index) {
        if (i.current()->selectable) {
            mCursor = index;
            mHasCursor = true;
            break;
        }
    }
    mMenuCursor.setFirstMove();
}

Tarvik::Math::Vector3 MenuWindow::anchorPoint() const
{
    if (mScreenAnchor) {
        return mAnchor;
    }
    return Picture::Manager::instance()->project(mAnchor);
}

int32_t MenuWindow::screenX(float f) const
{
    return static_cast<int32_t>(anchorPoint().x - static_cast<float>(mWidth / 2) + static_cast<float>(mWidth) * f);
}

int32_t MenuWindow::screenY(float f) const
{
    return static_cast<int32_t>(anchorPoint().y + static_cast<float>(mHeight / 2) -
                                static_cast<float>(totalHeight()) * f);
}

int32_t MenuWindow::cursorTargetX()
{
    const Widget::Widget* widget = cursorWidget();
    return screenX(0.f) + (widget ? widget->cursorX() : 0);
}

int32_t MenuWindow::cursorTargetY()
{
    const Widget::Widget* widget = cursorWidget();
    // Scroll is added because y runs up: a scroll of 20 lifts the row by 20.
    return contentTop() + (widget ? widget->cursorY() : 0) + mScroll;
}

void MenuWindow::settleCursor()
{
    if (!mHasCursor) {
        return;
    }
    const int32_t count = mWidgets.count();
    // A cursor past the end (the list was cleared and filled shorter) walks
    // back to the nearest selectable row.
    if (mCursor >= count) {
        // An empty list gives -1 here and the cursor is dropped below. The first selectable row
        // added afterwards then takes it, so a look-up between clear and refilling loses the old
        // place.
        mCursor = count - 1;
        while (mCursor > 0 && !mWidgets.get(mCursor)->selectable) {
            --mCursor;
        }
    }
    if (mCursor >= 0 && mCursor < count && mWidgets.get(mCursor)->selectable) {
        return;
    }
    // The row under the cursor is gone or cannot be chosen any more: the
    // first selectable row after it takes the cursor, else there is none.
    for (int32_t i = std::max(mCursor, 0); i < count; ++i) {
        if (mWidgets.get(i)->selectable) {
            mCursor = i;
            return;
        }
    }
    mCursor = 0;
    mHasCursor = false;
}

Widget::Widget* MenuWindow::cursorWidget()
{
    settleCursor();
    return mHasCursor ? mWidgets.get(mCursor) : nullptr;
}

// Walks row by row; only a selectable row moves the cursor and uses up a step. From index 3 of 5
// selectable rows, three steps down wrap to index 1, while a page stops at index 4.
void MenuWindow::moveCursor(int32_t direction, int32_t steps, bool page)
{
    const int32_t count = mWidgets.count();
    int32_t at = mCursor;
    // A wrapping step visits each row at most once before it finds one.
    for (int32_t visited = 0; steps > 0 && visited <= count; ++visited) {
        at += direction;
        if (at < 0 || at >= count) {
            if (page) {
                return;
            }
            at = at < 0 ? count - 1 : 0;
        }
        if (mWidgets.get(at)->selectable) {
            mCursor = at;
            --steps;
            visited = 0;
        }
    }
}

int32_t MenuWindow::update()
{
    if (mFramesShown < kInputDelay) {
        return kNothing;
    }
    ++gInputUpdates;
    int32_t result = kNothing;
    if (Widget::Widget* widget = cursorWidget()) {
        // A decided widget takes no cursor movement in the same update.
        if (widget->isDecided()) {
            result = kDecided;
        } else {
            int32_t direction = 0;
            int32_t steps = 0;
            bool page = false;
            // Later checks override earlier ones when buttons repeat together: down wins over up,
            // left over right, and paging over both up and down.
            if (repeated(Buttons::kUp)) {
                direction = -1;
                steps = 1;
            }
            if (repeated(Buttons::kDown)) {
                direction = 1;
                steps = 1;
            }
            if (mPagingMode == 2 || mPagingMode == 1) {
                // clear sets mVisibleSelectable to 0, and with 0 steps a page button moves
                // nothing.
                const int32_t pageSteps = mPagingMode == 2 ? mVisibleSelectable : 1;
                if (repeated(Buttons::kRight) || repeated(Buttons::kPageNext)) {
                    direction = 1;
                    steps = pageSteps;
                    page = mPagingMode == 2;
                }
                if (repeated(Buttons::kLeft) || repeated(Buttons::kPagePrevious)) {
                    direction = -1;
                    steps = pageSteps;
                    page = mPagingMode == 2;
                }
            }
            moveCursor(direction, steps, page);
        }
    }
    // Checked last and outside the cursor's branch, so cancel overrides a decision and also works
    // in a window without a selectable row.
    if (Buttons::isTriggered(Buttons::kCancel)) {
        if (SystemPictures* pictures = SystemPictures::instance()) {
            pictures->sounds().play("cursorCancel", 0);
        }
        return kCancelled;
    }
    return result;
}
