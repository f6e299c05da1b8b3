#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a caller asks of a face, in the terms the engine's font code was designed with.
struct FontRequest {
    const char* faceName = ""; // CP932, e.g. the Japanese name of the gothic face
    int height = 0;            // > 0: cell height (ascent + descent) in pixels; < 0: em height
    int weight = 0;            // 0..1000, 0 meaning "normal" (400), 700 bold
    bool italic = false;
    bool proportional = false; // variable pitch, else fixed pitch
};

// The face that was found for a request.
struct FontFace {
    std::string family;           // UTF-8, first family name fontconfig gives
    std::string file;             // path of the font file
    int index = 0;                // face index inside the file (collections)
    bool japanese = false;        // the face covers Japanese
    bool syntheticBold = false;   // weight asked for but the face has none: outlines are emboldened
    bool syntheticItalic = false; // slant asked for but the face has none: outlines are sheared
};

// Text metrics in pixels; height == ascent + descent, and height is exactly the requested cell height.
struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
};

enum class GlyphFormat {
    Mono, // 1 bit per pixel, most significant bit first; rows of (width + 7) / 8 bytes padded to 4
    Grey, // 1 byte per pixel, 65 levels 0..64; rows of width bytes padded to 4
};

// Placement of a glyph bitmap, as the glyph outline call reports it.
struct GlyphMetrics {
    int blackBoxX = 0; // bitmap width in pixels (0 for a glyph without ink, such as a space)
    int blackBoxY = 0; // bitmap height in pixels
    int originX = 0;   // left of the bitmap from the pen position
    int originY = 0;   // top of the bitmap above the baseline (upwards positive)
    int cellIncX = 0;  // horizontal advance of the pen
    int cellIncY = 0;  // vertical advance (always 0: horizontal text only)
};

// One font: a Japanese gothic face found through fontconfig and rasterised by FreeType.
// A font is used by one thread at a time.
class Font {
public:
    // Returns null when the height is 0 or beyond 1024 pixels, or when no usable face exists at
    // all; the reason is written to the debugger output.
    static std::unique_ptr<Font> create(const FontRequest& request);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontFace& face() const;
    const FontMetrics& metrics() const;

    // Rasterises a character code: one byte, or lead byte * 256 + trail byte of CP932. Fills the
    // metrics and the bitmap (bitmap.size() is the byte size of the glyph image, 0 without ink).
    // A code that is not exactly one CP932 character returns false and leaves both untouched.
    // A character that the face lacks gives the face's missing-glyph box.
    bool glyph(uint32_t code, GlyphFormat format, GlyphMetrics& metrics, std::vector<uint8_t>& bitmap);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace platform
