/*
 * Composes the cell images of system-font glyphs and chooses their places in the pages. Cells are
 * white throughout and carry the glyph's shape in the alpha byte. ShelfPacker fills a page in rows
 * from left to right and does not go back to an earlier row or page, so the order of calls decides
 * the layout.
 */
#include "GlyphCell.h"

#include <algorithm>

namespace Tarvik::Scene {

namespace {

constexpr std::uint32_t kTransparentWhite = 0x00ffffffu;
// Cell sizes are kept in bytes.
constexpr int kLargestCellSide = 255;

int clampSide(int side, int largest)
{
    // With a large page, 300 becomes 255 and -2 becomes 0.
    return std::max(0, std::min({side, largest, kLargestCellSide}));
}

// Coverage 0..255 of pixel (x, y) of the glyph image; rows padded to 4 bytes.
int coverage(const std::vector<std::uint8_t>& bitmap, platform::GlyphFormat format, int blackBoxX, int x, int y)
{
    if (format == platform::GlyphFormat::Grey) {
        // Rounds the row up to a multiple of 4: a width of 10 takes 12 bytes.
        std::size_t rowBytes = (static_cast<std::size_t>(blackBoxX) + 3u) & ~std::size_t(3);
        std::size_t at = rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x);
        if (at >= bitmap.size()) {
            return 0;
        }
        // Grey levels run from 0 to 64: 64 becomes 255 and 32 becomes 127.
        return std::min<int>(bitmap[at], 64) * 255 >> 6;
    }
    // One bit per pixel: a width of 10 needs 2 bytes, padded to 4.
    std::size_t rowBytes = ((static_cast<std::size_t>(blackBoxX) + 7u) / 8u + 3u) & ~std::size_t(3);
    std::size_t at = rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) / 8u;
    if (at >= bitmap.size()) {
        return 0;
    }
    // The leftmost pixel is the highest bit: x 9 reads bit 6 of the second byte.
    return (bitmap[at] >> (7 - x % 8)) & 1 ? 255 : 0;
}

} // namespace

ShelfPacker::Placement ShelfPacker::place(int width, int height)
{
    bool newPage = false;
    // An exact fit wraps too: with a page 256 wide and the pen at 246, a cell 10 wide starts a new
    // row.
    if (mPenX + width >= mPageWidth) {
        mPenX = 0;
        mPenY += mRowHeight;
        mRowHeight = 0;
    }
    // Tested for every cell, not only at a new row: a cell taller than the
    // rest of its row must not run past the bottom either.
    if (mPenY + height >= mPageHeight) {
        mPenX = 0;
        mPenY = 0;
        mRowHeight = 0;
        ++mPage;
        newPage = true;
    }
    Placement placement{mPage, mPenX, mPenY, newPage};
    mPenX += width;
    mRowHeight = std::max(mRowHeight, height);
    return placement;
}

GlyphCell composeGlyphCell(const platform::GlyphMetrics& metrics, const std::vector<std::uint8_t>& bitmap,
                           platform::GlyphFormat format, int ascent, int charHeight, int largestWidth,
                           int largestHeight)
{
    // A glyph without ink, such as a space, still gets a cell, sized by its advance and the line
    // height.
    bool ink = !bitmap.empty() && metrics.blackBoxX > 0 && metrics.blackBoxY > 0;
    int inkWidth = ink ? metrics.blackBoxX : 0;
    int inkHeight = ink ? metrics.blackBoxY : 0;
    int originX = ink ? metrics.originX : 0;
    // Ink left of the pen widens the cell: originX -3 gives room 3 and left 0, while originX 2
    // gives room 0 and left 2.
    int room = std::max(0, -originX);
    int left = room + originX;
    int top = ink ? std::max(0, ascent - metrics.originY) : 0;

    GlyphCell cell;
    // Covers the advance and any ink beyond it: originX -3, ink 12 and advance 8 give 3 + max(8,
    // 9) = 12.
    cell.width = clampSide(room + std::max(metrics.cellIncX, originX + inkWidth), largestWidth);
    cell.height = clampSide(std::max(charHeight, top + inkHeight), largestHeight);
    cell.room = std::min(room, cell.width);
    cell.pixels.assign(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(cell.height),
                       kTransparentWhite);
    // Clamping may have made the cell smaller than the ink, so the copy is cut to what fits; a
    // count of zero or less copies nothing.
    int columns = std::min(inkWidth, cell.width - left);
    int rows = columns > 0 ? std::min(inkHeight, cell.height - top) : 0;
    for (int y = 0; y < rows; ++y) {
        std::uint32_t* row = cell.pixels.data() + static_cast<std::size_t>(top + y) * cell.width + left;
        for (int x = 0; x < columns; ++x) {
            row[x] = static_cast<std::uint32_t>(coverage(bitmap, format, inkWidth, x, y)) << 24 | kTransparentWhite;
        }
    }
    return cell;
}

GlyphCell blankGlyphCell(int charHeight, int largestWidth, int largestHeight)
{
    GlyphCell cell;
    // Half the height, rounded up: 15 gives a width of 8.
    cell.width = clampSide((charHeight + 1) / 2, largestWidth);
    cell.height = clampSide(charHeight, largestHeight);
    cell.pixels.assign(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(cell.height),
                       kTransparentWhite);
    return cell;
}

} // namespace Tarvik::Scene
