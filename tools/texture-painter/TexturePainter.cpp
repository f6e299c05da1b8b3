/*
 * Reads a texture source line by line and paints it into a canvas of A8R8G8B8 texels, which can
 * then be encoded as a TGA. The run loop strips comments and splits each line into words. A
 * statement is checked against the command table and then either changes the painter's state
 * (size, mode, palette, open pixel block) or goes on to be drawn with its parsed numbers and
 * colours. Shapes end in one routine that clips and blends a single pixel, while noise edits the
 * texels in place. The size has to come first because it allocates those texels. The first refusal
 * ends the run, and the caller's canvas is replaced only after a complete one.
 */
#include "TexturePainter.h"
#include "ToolNumbers.h"

#include "Tarvik/Base/PlainNumber.h"
#include "Tarvik/Graphics/ImageEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

namespace TexturePainter {

namespace {

// The engine takes larger sides, but nothing the game shows needs them and a
// typing slip should not make a gigabyte.
constexpr long kMaxSide = 4096;
// Every number stays far below what would overflow the squares of the disc
// tests, while shapes may still start well outside the canvas.
constexpr long kMaxNumber = 1000000;
constexpr long kMaxScale = 64;

// The usage text is more than a message: statement walks its words to decide how each argument is
// parsed. A slot spelt differently from the names tested there is read as a plain number.
struct Command {
    const char* name;
    // The arguments, for the message of a statement with the wrong count.
    const char* usage;
    int minArguments;
    int maxArguments;
};

// A new row also needs a branch in statement or draw, since draw returns true without painting for
// a name it doesn't handle.
constexpr Command kCommands[] = {
    {"size", "size WIDTH HEIGHT", 2, 2},
    {"mode", "mode over|copy", 1, 1},
    {"fill", "fill COLOUR", 1, 1},
    {"rect", "rect X Y WIDTH HEIGHT COLOUR", 5, 5},
    {"frame", "frame X Y WIDTH HEIGHT THICKNESS COLOUR", 6, 6},
    {"hgradient", "hgradient X Y WIDTH HEIGHT LEFT RIGHT", 6, 6},
    {"vgradient", "vgradient X Y WIDTH HEIGHT TOP BOTTOM", 6, 6},
    {"disc", "disc X Y RADIUS COLOUR", 4, 4},
    {"circle", "circle X Y RADIUS THICKNESS COLOUR", 5, 5},
    {"line", "line X1 Y1 X2 Y2 COLOUR", 5, 5},
    {"noise", "noise X Y WIDTH HEIGHT SEED AMOUNT", 6, 6},
    {"palette", "palette CHARACTER COLOUR", 2, 2},
    {"pixels", "pixels X Y [SCALE]", 2, 3},
};

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint32_t channel(std::uint32_t color, int shift)
{
    return (color >> shift) & 0xffu;
}

std::uint32_t mixChannels(std::uint32_t from, std::uint32_t to, long step, long steps)
{
    // Channel by channel from `from` (step 0) to `to` (step `steps`), rounded.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const long a = static_cast<long>(channel(from, shift));
        const long b = static_cast<long>(channel(to, shift));
        // Zero steps happens for a gradient one column or row long; it takes the first colour
        // instead of dividing by zero. Adding steps / 2 rounds to nearest: from 0 to 255 at step 1
        // of 2 gives (255 + 1) / 2 = 128.
        const long value = steps == 0 ? a : (a * (steps - step) + b * step + steps / 2) / steps;
        out |= static_cast<std::uint32_t>(value) << shift;
    }
    return out;
}

// Source over destination with straight (not premultiplied) alpha, in
// integers so every machine paints the same bytes.
std::uint32_t over(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t sa = channel(source, 24);
    if (sa == 255) {
        return source;
    }
    // This return also guards the division below: with both alphas zero the total would be zero.
    if (sa == 0) {
        return destination;
    }
    const std::uint32_t da = channel(destination, 24);
    // The destination counts only as far as the source lets it through. The total is the resulting
    // alpha times 255, at most 65025. For 80ffffff over ff000000 the weights are 32640 and 32385,
    // so alpha comes out as 255 and each colour channel as 128: ff808080.
    const std::uint32_t weight = da * (255 - sa);
    const std::uint32_t total = sa * 255 + weight;
    std::uint32_t out = ((total + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t value = (channel(source, shift) * sa * 255 + channel(destination, shift) * weight +
                                     total / 2) / total;
        out |= value << shift;
    }
    return out;
}

// The 32-bit finishing mix of MurmurHash3. Each step can be undone, so different inputs never give
// the same output.
std::uint32_t mixBits(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// The noise of one pixel depends on the seed and the pixel's place alone, so a
// patch cut by the canvas edge keeps the grain it has inside.
long noiseAt(long seed, long x, long y, long amount)
{
    // Seed, column and row are folded in one after another with a mix between them, so
    // neighbouring pixels get unrelated values. The casts wrap, which makes a negative seed as
    // good as any other.
    std::uint32_t h = mixBits(static_cast<std::uint32_t>(seed) ^ 0x9e3779b9u);
    h = mixBits(h ^ (static_cast<std::uint32_t>(x) * 0x27d4eb2du));
    h = mixBits(h ^ (static_cast<std::uint32_t>(y) * 0x165667b1u));
    // The remainder runs from 0 to 2 * amount, so an amount of 3 gives 0 to 6 and, shifted down,
    // -3 to 3. An amount of 0 divides by 1 and always gives 0.
    return static_cast<long>(h % static_cast<std::uint32_t>(2 * amount + 1)) - amount;
}

// Holds all that carries over from one line to the next. An instance serves one source, as run
// resets neither the line count nor the palette.
class Painter {
public:
    bool run(const std::string& source);

    // Complete only once run has returned true; after a refusal it may hold a half-painted
    // picture.
    Canvas mCanvas;
    std::string mError;

private:
    // The words must not be empty: the first is taken as the command without a check.
    bool statement(const std::vector<std::string>& words);
    // Numbers and colours arrive in separate lists, each in the order of the usage text, so "rect
    // 1 2 3 4 ff000000" gives four numbers and c[0].
    bool draw(const std::string& name, const std::vector<long>& n, const std::vector<std::uint32_t>& c);
    bool pixelRow(const std::string& row);
    // The word as a number of the slot's range, the refusal naming both.
    bool number(const std::string& word, const std::string& name, long low, long high, long* out);
    bool color(const std::string& word, std::uint32_t* out);
    bool fail(const std::string& message);

    void put(long x, long y, std::uint32_t color);
    void fillRect(long x, long y, long width, long height, std::uint32_t color);
    // The pixels within radius + 1/2 of (x, y), outside the inner radius when
    // one is given (inner < 0 for none).
    void ring(long x, long y, long radius, long inner, std::uint32_t color);
    void line(long x1, long y1, long x2, long y2, std::uint32_t color);

    bool mHaveSize = false;
    bool mCopy = false;
    // A later entry for the same character replaces the earlier one, for the rows that follow it;
    // rows already painted keep their colour.
    std::map<char, std::uint32_t> mPalette;
    std::size_t mLine = 0;
    // The open pixel block: where it began, its origin, scale and next row.
    std::size_t mBlockLine = 0;
    long mBlockX = 0;
    long mBlockY = 0;
    long mBlockScale = 1;
    long mBlockRow = 0;
};

// Returns false in every case, so a caller can record the message and give up in one return
// statement.
bool Painter::fail(const std::string& message)
{
    mError = "line " + std::to_string(mLine) + ": " + message;
    return false;
}

bool Painter::number(const std::string& word, const std::string& name, long low, long high, long* out)
{
    std::int64_t value = 0;
    // An empty refusal means the word was read and lies in the range; out is written only then.
    const std::string refusal = ToolNumbers::readWhole(word, name, low, high, &value);
    if (!refusal.empty()) {
        return fail(refusal);
    }
    *out = static_cast<long>(value);
    return true;
}

bool Painter::color(const std::string& word, std::uint32_t* out)
{
    std::int64_t value = 0;
    // The length is checked apart from the value because 336699 without its alpha digits would be
    // the number 00336699, a clear colour.
    if (word.size() != 8 || !Tarvik::readWholeNumber(word, 0, UINT32_MAX, &value, 16)) {
        return fail("not a colour (eight hex digits AARRGGBB): " + word);
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
}

void Painter::put(long x, long y, std::uint32_t color)
{
    // Lines rely on this test alone for clipping; rectangles and rings narrow their loops
    // beforehand so that they don't walk far outside the canvas.
    if (x < 0 || y < 0 || x >= mCanvas.width || y >= mCanvas.height) {
        return;
    }
    std::uint32_t& texel = mCanvas.texels[static_cast<std::size_t>(y) * mCanvas.width + x];
    texel = mCopy ? color : over(color, texel);
}

void Painter::fillRect(long x, long y, long width, long height, std::uint32_t color)
{
    // The right and bottom edges are exclusive. A rectangle at x = -3 with width 5 has its right
    // edge at 2 and paints columns 0 and 1; a zero or negative size paints nothing.
    const long right = std::min<long>(x + width, mCanvas.width);
    const long bottom = std::min<long>(y + height, mCanvas.height);
    for (long row = std::max(y, 0L); row < bottom; ++row) {
        for (long column = std::max(x, 0L); column < right; ++column) {
            put(column, row, color);
        }
    }
}

void Painter::ring(long x, long y, long radius, long inner, std::uint32_t color)
{
    // The square of radius + 1/2 is radius * radius + radius + 1/4, and squared distances are
    // whole, so the quarter can be dropped. Radius 2 gives a limit of 6: an offset of (1, 2) with
    // 5 is inside, (2, 2) with 8 is outside.
    const long outerLimit = radius * radius + radius;
    // Without an inner radius the limit is -1, so the centre, at distance 0, still passes the
    // strict test below.
    const long innerLimit = inner < 0 ? -1 : inner * inner + inner;
    for (long row = std::max(y - radius, 0L); row <= std::min<long>(y + radius, mCanvas.height - 1); ++row) {
        for (long column = std::max(x - radius, 0L); column <= std::min<long>(x + radius, mCanvas.width - 1);
             ++column) {
            const long d2 = (column - x) * (column - x) + (row - y) * (row - y);
            if (d2 <= outerLimit && d2 > innerLimit) {
                put(column, row, color);
            }
        }
    }
}

void Painter::line(long x1, long y1, long x2, long y2, std::uint32_t color)
{
    // Bresenham, both ends included.
    const long dx = std::labs(x2 - x1);
    // Kept negative so that one error term serves both axes.
    const long dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1;
    const long sy = y1 < y2 ? 1 : -1;
    long error = dx + dy;
    for (;;) {
        put(x1, y1, color);
        // Tested after painting, so a line whose ends coincide still gives one pixel.
        if (x1 == x2 && y1 == y2) {
            return;
        }
        // Both tests use this one value taken before either step, which lets a single turn move
        // diagonally. From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1), each put
        // once, so a half-transparent line blends evenly.
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

bool Painter::pixelRow(const std::string& row)
{
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto entry = mPalette.find(row[i]);
        // A blank inside a row ends up here too, because statements are split at blanks and the
        // palette can't hold one.
        if (entry == mPalette.end()) {
            return fail(std::string("'") + row[i] + "' is not in the palette");
        }
        // Each character becomes a square of the block's scale: with origin 10 and scale 3, the
        // character at index 2 covers columns 16 to 18.
        fillRect(mBlockX + static_cast<long>(i) * mBlockScale, mBlockY + mBlockRow * mBlockScale, mBlockScale,
                 mBlockScale, entry->second);
    }
    // An empty row counts as well, so a blank line in a block leaves a gap one scale high.
    ++mBlockRow;
    return true;
}

bool Painter::draw(const std::string& name, const std::vector<long>& n, const std::vector<std::uint32_t>& c)
{
    if (name == "fill") {
        fillRect(0, 0, mCanvas.width, mCanvas.height, c[0]);
    } else if (name == "rect") {
        fillRect(n[0], n[1], n[2], n[3], c[0]);
    } else if (name == "frame") {
        // Limits the border to half the shorter side, rounded up, so it can't reach past the
        // rectangle: 6 by 4 with thickness 9 gives 2.
        const long t = std::min({n[4], (n[2] + 1) / 2, (n[3] + 1) / 2});
        fillRect(n[0], n[1], n[2], t, c[0]);
        fillRect(n[0], n[1] + n[3] - t, n[2], t, c[0]);
        // The sides span only the rows between the top and bottom strips; at full height they
        // would blend the corners a second time.
        fillRect(n[0], n[1] + t, t, n[3] - 2 * t, c[0]);
        fillRect(n[0] + n[2] - t, n[1] + t, t, n[3] - 2 * t, c[0]);
    } else if (name == "hgradient") {
        for (long i = 0; i < n[2]; ++i) {
            if (n[0] + i >= 0 && n[0] + i < mCanvas.width) {
                // The colour follows the place within the rectangle, not the canvas column, so a
                // gradient cut by the edge keeps its slope. Dividing by the width less one makes
                // the last column exactly the second colour.
                fillRect(n[0] + i, n[1], 1, n[3], mixChannels(c[0], c[1], i, n[2] - 1));
            }
        }
    } else if (name == "vgradient") {
        for (long i = 0; i < n[3]; ++i) {
            if (n[1] + i >= 0 && n[1] + i < mCanvas.height) {
                fillRect(n[0], n[1] + i, n[2], 1, mixChannels(c[0], c[1], i, n[3] - 1));
            }
        }
    } else if (name == "disc") {
        ring(n[0], n[1], n[2], -1, c[0]);
    } else if (name == "circle") {
        // Radius 5 and thickness 2 leave an inner radius of 3, so squared distances 13 to 30 are
        // painted. A thickness above the radius goes negative and gives the full disc.
        ring(n[0], n[1], n[2], n[2] - n[3], c[0]);
    } else if (name == "line") {
        line(n[0], n[1], n[2], n[3], c[0]);
    } else if (name == "noise") {
        const long right = std::min<long>(n[0] + n[2], mCanvas.width);
        const long bottom = std::min<long>(n[1] + n[3], mCanvas.height);
        for (long y = std::max(n[1], 0L); y < bottom; ++y) {
            for (long x = std::max(n[0], 0L); x < right; ++x) {
                // Noise changes the texel in place, so the over or copy mode has no effect on it.
                std::uint32_t& texel = mCanvas.texels[static_cast<std::size_t>(y) * mCanvas.width + x];
                if (channel(texel, 24) == 0) {
                    continue; // transparent stays transparent black
                }
                // One value serves all three colour channels, which makes the pixel lighter or
                // darker instead of speckling it with colour. Clamping keeps 250 + 12 at 255
                // rather than spilling into the next channel.
                const long shift = noiseAt(n[4], x, y, n[5]);
                std::uint32_t out = texel & 0xff000000u;
                for (int bits = 0; bits < 24; bits += 8) {
                    const long value = std::clamp(static_cast<long>(channel(texel, bits)) + shift, 0L, 255L);
                    out |= static_cast<std::uint32_t>(value) << bits;
                }
                texel = out;
            }
        }
    }
    return true;
}

bool Painter::statement(const std::vector<std::string>& words)
{
    const std::string& name = words[0];
    const Command* command = nullptr;
    for (const Command& candidate : kCommands) {
        if (name == candidate.name) {
            command = &candidate;
        }
    }
    if (!command) {
        return fail("unknown command: " + name);
    }
    const int arguments = static_cast<int>(words.size()) - 1;
    if (arguments < command->minArguments || arguments > command->maxArguments) {
        return fail(std::string("expected ") + command->usage);
    }
    if (name == "size") {
        // A second size would clear everything painted so far.
        if (mHaveSize) {
            return fail("the size is given twice");
        }
    } else if (!mHaveSize) {
        return fail("the size must come first");
    }
    // Handled before the slot loop, which would try to read the mode word as a number.
    if (name == "mode") {
        if (words[1] != "over" && words[1] != "copy") {
            return fail("the mode is over or copy, not " + words[1]);
        }
        mCopy = words[1] == "copy";
        return true;
    }

    // Colours are the arguments the usage names in capitals as colours.
    std::vector<long> n;
    std::vector<std::uint32_t> c;
    std::istringstream usage(command->usage);
    std::string slot;
    // Drops the command's own name, so the slots line up with words from index 1.
    usage >> slot;
    for (std::size_t i = 1; i < words.size() && usage >> slot; ++i) {
        // The character is taken straight from the words later on; skipping it leaves the
        // palette's colour at c[0].
        if (slot == "CHARACTER") {
            continue;
        }
        const bool isColor = slot == "COLOUR" || slot == "LEFT" || slot == "RIGHT" || slot == "TOP" ||
                              slot == "BOTTOM";
        if (isColor) {
            c.push_back(0);
            if (!color(words[i], &c.back())) {
                return false;
            }
        } else {
            // A place may lie well outside the canvas; a size and a radius
            // may not be negative, a line has some thickness, noise moves a
            // channel by at most its whole range.
            long low = -kMaxNumber;
            long high = kMaxNumber;
            if (slot == "WIDTH" || slot == "HEIGHT" || slot == "RADIUS") {
                low = 0;
            } else if (slot == "THICKNESS") {
                low = 1;
            } else if (slot == "AMOUNT") {
                low = 0;
                high = 255;
            } else if (slot == "[SCALE]") {
                low = 1;
                high = kMaxScale;
            }
            n.push_back(0);
            if (!number(words[i], slot == "[SCALE]" ? "SCALE" : slot, low, high, &n.back())) {
                return false;
            }
        }
    }

    if (name == "size") {
        // The slot range for a width or height is shared with the shapes and allows 0 to a
        // million, so the canvas needs this narrower check before it allocates.
        if (n[0] < 1 || n[0] > kMaxSide || n[1] < 1 || n[1] > kMaxSide) {
            return fail("each side must be 1 to " + std::to_string(kMaxSide));
        }
        mHaveSize = true;
        mCanvas.width = static_cast<int>(n[0]);
        mCanvas.height = static_cast<int>(n[1]);
        mCanvas.texels.assign(static_cast<std::size_t>(n[0] * n[1]), 0);
        return true;
    }
    if (name == "palette") {
        // Counts bytes, so a character that takes several in UTF-8 is refused, in keeping with
        // pixelRow, which looks up byte by byte.
        if (words[1].size() != 1) {
            return fail("a palette entry is one character, not " + words[1]);
        }
        mPalette[words[1][0]] = c[0];
        return true;
    }
    if (name == "pixels") {
        // Setting the block line opens the block: from the next line on, run passes the text to
        // pixelRow until it meets "end".
        mBlockLine = mLine;
        mBlockX = n[0];
        mBlockY = n[1];
        mBlockScale = n.size() > 2 ? n[2] : 1;
        mBlockRow = 0;
        return true;
    }
    return draw(name, n, c);
}

bool Painter::run(const std::string& source)
{
    std::istringstream in(source);
    std::string text;
    while (std::getline(in, text)) {
        ++mLine;
        // Lines count from 1, so 0 can stand for no open block.
        if (mBlockLine != 0) {
            // Rows are taken as they stand: '/' may well be a palette character.
            const auto first = text.find_first_not_of(" \t\r");
            const auto last = text.find_last_not_of(" \t\r");
            const std::string row = first == std::string::npos ? "" : text.substr(first, last - first + 1);
            // A row spelling exactly "end" closes the block even when all three letters are in the
            // palette.
            if (row == "end") {
                mBlockLine = 0;
            } else if (!pixelRow(row)) {
                return false;
            }
            continue;
        }
        const std::size_t comment = text.find("//");
        if (comment != std::string::npos) {
            text.erase(comment);
        }
        // Splitting at white space also drops the carriage return of a CRLF line.
        std::istringstream wordStream(text);
        std::vector<std::string> words;
        std::string word;
        while (wordStream >> word) {
            words.push_back(word);
        }
        if (!words.empty() && !statement(words)) {
            return false;
        }
    }
    if (mBlockLine != 0) {
        // Points the message at the statement that opened the block instead of the last line of
        // the source.
        mLine = mBlockLine;
        return fail("pixels without a closing end");
    }
    if (!mHaveSize) {
        mError = "no size given";
        return false;
    }
    return true;
}

} // namespace

bool paint(const std::string& source, Canvas* canvas, std::string* error)
{
    // A fresh painter for each call, so no palette, mode or size carries over from an earlier
    // source.
    Painter painter;
    if (!painter.run(source)) {
        *error = painter.mError;
        return false;
    }
    *canvas = std::move(painter.mCanvas);
    return true;
}

std::vector<unsigned char> tgaFile(const Canvas& canvas)
{
    // Rows lie close together at four bytes a texel, hence the row length of width * 4.
    return Tarvik::Graphics::encodeTga(canvas.width, canvas.height, canvas.width * 4, canvas.texels.data(), true);
}

} // namespace TexturePainter
