#pragma once

#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/Scene/Font.h"

namespace Tarvik::Scene {

// What every kind of font does; the kinds themselves stay inside their files.
class FontImpl : public ReferenceType {
public:
    explicit FontImpl(int charHeight) : mCharHeight(charHeight) {}

    // *room: pixels of the glyph's rectangle left of the pen.
    virtual bool getChar(Graphics::Texture* texture, Math::Vector2* uvTopLeft, Math::Vector2* uvBottomRight,
                         int code, int* room) = 0;
    virtual int charHeight() const { return mCharHeight; }
    virtual ~FontImpl();

protected:
    int mCharHeight;
};

// A handle that takes over a new font object's first reference.
Font makeFont(FontImpl* impl);

} // namespace Tarvik::Scene
