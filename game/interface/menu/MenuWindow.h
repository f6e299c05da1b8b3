#pragma once

#include "interface/gui/MenuCursor.h"
#include "interface/menu/Widget.h"

#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

// A framed box on the 2-D screen holding a vertical stack of widgets, some
// selectable, with a sliding cursor, scrolling, paging, an optional title
// line and a scroll bar: every list the player chooses from. Its owner calls
// update and draw once per game step. Virtual-screen units (800 x 600,
// origin at the centre, y up); widgets stand relative to the top-left corner
// of the content area.
class MenuWindow {
public:
    // update's results.
    enum : int32_t { kNothing = 0, kDecided = 1, kCancelled = 2 };
    // A freshly opened window ignores the buttons that opened it.
    static constexpr int32_t kInputDelay = 8;

    MenuWindow();
    ~MenuWindow() = default;

    // Updates of any window that read the buttons, since the program began:
    // a program that plays the game, as the whole-game tests do, waits for
    // a menu that takes input by watching it grow.
    static uint32_t inputUpdates();
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    // Clears, then empties the size, scroll, title and cursor; top-left
    // anchoring on the screen, white frame, paging mode 2; the input delay
    // starts again.
    void reset();
    // Deletes the widgets. The cursor keeps its row, so a list filled again
    // keeps its place; a row that no longer exists is settled on the next
    // use.
    void clear();

    // Takes ownership; the window grows to contain the widget. Returns its
    // index.
    int32_t addWidget(Widget::Widget* widget, int32_t x, int32_t y, bool selectable);
    Widget::Text* addText(const char* text, uint32_t color, int32_t font, int32_t x, int32_t y, bool selectable);
    // The next row under the stack, not selectable.
    Widget::Text* addLine(const char* text, uint32_t color, int32_t font);
    // The next row under the stack, selectable, with an id.
    Widget::Text* addItem(const char* text, int32_t id, uint32_t color, int32_t font);
    Widget::Widget* setItemId(int32_t index, int32_t id);
    // The title's height is its text's; the width grows to the text's.
    void setTitle(const char* text, int32_t font, uint32_t color);

    void setCentre(float x, float y);
    void setCentre(int32_t x, int32_t y) { setCentre(static_cast<float>(x), static_cast<float>(y)); }
    void setTopLeft(int32_t x, int32_t y);
    // A world position (game units), projected through the camera whenever
    // it is used.
    void setWorldAnchor(const Tarvik::Math::Vector3& position);
    // With top-left anchoring the top-left corner stays where it is.
    void setSize(int32_t width, int32_t height);
    void growTo(int32_t width, int32_t height);
    void shrinkTo(int32_t width, int32_t height);
    // The height shows exactly n selectable rows, the rest scroll; nothing
    // when there are fewer.
    void setVisibleItems(int32_t n);

    // -1 without a cursor row.
    int32_t cursorId();
    // The first selectable row with that id takes the cursor, which jumps
    // there; without such a row the window has no cursor.
    void setCursorById(int32_t id);
    // Scroll 0; the first selectable row takes the cursor, which jumps there.
    void resetCursor();

    int32_t totalHeight() const { return mHeight + mTitleHeight; }
    // f = 0 is the left edge, 1 the right.
    int32_t screenX(float f) const;
    // f = 0 is the top edge (where the title stands), 1 the bottom.
    int32_t screenY(float f) const;
    int32_t contentTop() const { return screenY(0.f) - mTitleHeight; }
    int32_t cursorTargetX();
    int32_t cursorTargetY();

    // kNothing, kDecided (the row under the cursor was chosen) or
    // kCancelled.
    int32_t update();
    // Frame, scroll bar, title and the rows wholly inside the content area;
    // keeps the cursor row in view and moves the menu cursor. A row is drawn
    // focused when its id is highlightId.
    void draw(bool drawCursor, int32_t highlightId);
    void draw() { draw(true, -1); }

    // 2: left and right turn pages; 1: they step; anything else: no paging.
    void setPagingMode(int32_t mode) { mPagingMode = mode; }
    void setFrameColor(uint32_t color) { mFrameColor = color; }

    int32_t widgetCount() const { return mWidgets.count(); }
    Widget::Widget* widget(int32_t index) const { return mWidgets.get(index); }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    int32_t contentHeight() const { return mContentHeight; }
    int32_t scroll() const { return mScroll; }
    int32_t cursor() const { return mCursor; }
    bool hasCursor() const { return mHasCursor; }
    int32_t visibleSelectableCount() const { return mVisibleSelectable; }
    int32_t framesShown() const { return mFramesShown; }

private:
    Tarvik::Math::Vector3 anchorPoint() const;
    // The cursor row, once settled; null without one.
    Widget::Widget* cursorWidget();
    void settleCursor();
    void moveCursor(int32_t direction, int32_t steps, bool page);
    void drawScrollBar();

    List<Widget::Widget> mWidgets;
    bool mScreenAnchor;
    Tarvik::Math::Vector3 mAnchor;
    int32_t mFramesShown;
    int32_t mWidth;
    int32_t mHeight;
    bool mTopLeftAnchoring;
    int32_t mScroll;
    int32_t mContentHeight;
    int32_t mVisibleSelectable;
    int32_t mCursor;
    MenuCursor mMenuCursor;
    bool mHasCursor;
    String mTitle;
    int32_t mTitleHeight;
    int32_t mTitleFont;
    uint32_t mTitleColor;
    uint32_t mFrameColor;
    int32_t mPagingMode;
};
