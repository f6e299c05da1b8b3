#pragma once

#include "platform/font/Font.h"

#include <cstdint>
#include <vector>

namespace Tarvik::Scene {

// Where the cells of an operating-system font go in its cache pages: left to
// right in rows, a new row when a cell would reach the right edge, a new page
// when it would reach the bottom. A cell that would end exactly on an edge
// moves on as well.
class ShelfPacker {
public:
    struct Placement {
        int page;
        int x;
        int y;
        bool newPage; // the placement opened this page
    };

    ShelfPacker(int pageWidth, int pageHeight) : mPageWidth(pageWidth), mPageHeight(pageHeight) {}

    // The largest cell a page takes; callers make no bigger ones.
    int largestWidth() const { return mPageWidth - 1; }
    int largestHeight() const { return mPageHeight - 1; }

    Placement place(int width, int height);

private:
    int mPageWidth;
    int mPageHeight;
    int mPenX = 0;
    int mPenY = 0;
    int mRowHeight = 0;
    int mPage = 0;
};

// One glyph's cell as 32-bit ARGB pixels, rows top down: white whose alpha is
// the glyph's coverage, transparent white elsewhere.
struct GlyphCell {
    int width = 0;
    int height = 0;
    // Columns of the cell left of the glyph's origin, where ink starts left
    // of it (a negative left bearing); the pen stands at this column.
    int room = 0;
    std::vector<std::uint32_t> pixels;
};

// Builds the cell of a rasterised glyph (an empty bitmap is a glyph without
// ink). Right of its room the cell is at least the advance wide, and it is at
// least the character height high; ink left of the origin gets room in the
// cell, so the glyph keeps its place and its advance. Ink rising above the
// top (a glyph taller than the ascent) is moved into the cell, and nothing is
// written beyond the largest size given.
GlyphCell composeGlyphCell(const platform::GlyphMetrics& metrics, const std::vector<std::uint8_t>& bitmap,
                           platform::GlyphFormat format, int ascent, int charHeight, int largestWidth,
                           int largestHeight);

// The cell of a code the font cannot rasterise: transparent, half the
// character height wide, so the text keeps its spacing.
GlyphCell blankGlyphCell(int charHeight, int largestWidth, int largestHeight);

} // namespace Tarvik::Scene
