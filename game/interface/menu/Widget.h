#pragma once

#include "foundation/text/String.h"
#include "picture/draw/DrawState.h"

#include <cstdint>

namespace Picture {
class Model;
}

// The rows of a menu window: a line of text, a picture, or a party member's
// panel. Positions are relative to the content origin of the window (its
// top-left corner, y up), so rows below the first have negative y. The
// window owns its widgets.
namespace Widget {

class Widget {
public:
    Widget();
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Draws the widget with the content origin at (x, y).
    virtual void draw(int32_t x, int32_t y, bool focused) = 0;
    // True when the widget, being the cursor's, was chosen in this step.
    virtual bool isDecided() const = 0;

    // Where the menu cursor points.
    int32_t cursorX() const { return x + cursorOffsetX; }
    int32_t cursorY() const { return y + cursorOffsetY; }

    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height; // also the row spacing
    int32_t cursorOffsetX;
    int32_t cursorOffsetY;
    bool selectable;
    int32_t id; // the caller's; -1 by default
};

class Text : public Widget {
public:
    Text();

    // Stores the text and measures it: its width, and its height + 4.
    void setText(const char* text, uint32_t color, int32_t font);

    void draw(int32_t x, int32_t y, bool focused) override;
    // Selectable and the decide button triggered.
    bool isDecided() const override;

    const String& text() const { return mText; }
    uint32_t color() const { return mColor; }
    int32_t font() const { return mFont; }

private:
    String mText;
    int32_t mFont;
    uint32_t mColor;
};

class Picture : public Widget {
public:
    // The model is the container's; the state is copied.
    Picture(const ::Picture::Model* model, const ::Picture::DrawState& state);

    // The model at the game sequence's frame count, moved to the row and
    // drawn on the 2-D screen.
    void draw(int32_t x, int32_t y, bool focused) override;
    bool isDecided() const override { return false; }

private:
    const ::Picture::Model* mModel;
    ::Picture::DrawState mState;
};

// What a Ghost row shows: a party member's panel. The member (Member,
// member/Member.h) stands in a layer above and implements it.
class GhostPanel {
public:
    // The 160 x 64 panel with its top-left corner at (x, y) on the 2-D
    // screen.
    virtual void drawPanel(int32_t x, int32_t y, bool withFrame, bool focused) const = 0;

protected:
    ~GhostPanel() = default;
};

// A party member's panel, 192 x 64, the cursor pointing 32 below its top.
class Ghost : public Widget {
public:
    explicit Ghost(const GhostPanel* member);

    // The member's panel without frame, highlighted when focused.
    void draw(int32_t x, int32_t y, bool focused) override;
    bool isDecided() const override;

private:
    const GhostPanel* mMember;
};

} // namespace Widget
