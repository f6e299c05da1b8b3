#pragma once

#include "Tarvik/Base/Handle.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Math/Vector.h"

#include <cstddef>
#include <cstdint>

namespace Tarvik::Scene {

class FontImpl;

// Glyph images for the string renderer: an operating-system font that
// rasterises each character the first time it is asked for and keeps it in
// cache pages, or a bitmap font made of pre-drawn images and a glyph table.
// Character codes are one byte, or lead byte * 256 + trail byte of Shift-JIS.
// Main thread only.
class Font : public Handle<FontImpl> {
public:
    using Impl = FontImpl;

    // One glyph of a bitmap font: its cell in one of the font's images.
    struct BitmapGlyph {
        std::uint16_t code;
        std::uint16_t x;
        std::uint16_t y;
        std::uint8_t texture;
        std::uint8_t width;
        std::uint8_t height;
        std::uint8_t pad;
    };
    static_assert(sizeof(BitmapGlyph) == 10, "a bitmap glyph record is 10 bytes");

    Font() = default;
    Font(std::nullptr_t) {}

    // An operating-system font; its cache pages are blank textures of
    // textureWidth x textureHeight. The face name is CP932.
    static Font create(const char* faceName, int charHeight, bool bold, bool italic, bool proportional,
                       bool antialias, int textureWidth, int textureHeight);
    // A bitmap font: image i is a whole TGA or DDS file of imageSizes[i]
    // bytes; the glyphs, ascending by code, are copied.
    static Font create(const void* const* images, const int* imageSizes, int imageCount,
                       const BitmapGlyph* glyphs, int glyphCount);

    // The texture that holds the glyph of the code and its rectangle in
    // texture coordinates. False when the font has no glyph for it; the
    // outputs are then untouched. *room (when asked for) is the width in
    // pixels of the part of the rectangle that stands left of the pen: room
    // for ink that starts left of the glyph's origin. The pen advances by the
    // rectangle's width less the room.
    bool getChar(Graphics::Texture* texture, Math::Vector2* uvTopLeft, Math::Vector2* uvBottomRight, int code,
                 int* room = nullptr) const;
    // The line height in pixels.
    int charHeight() const;

    // The engine's own access to the object behind the handle.
    FontImpl* impl() const { return mImpl; }

private:
    friend Font makeFont(FontImpl* impl);
    explicit Font(FontImpl* impl) : Handle<FontImpl>(impl) {}
};

} // namespace Tarvik::Scene
