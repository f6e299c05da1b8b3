/*
 * Checks the painter's text language from source to texels. Shapes, gradients, blending and
 * palette rows are painted, written as a TGA and read back, so painter, writer and reader must
 * agree on row order, channels and size. Noise is checked on the canvas itself for repeatability
 * and range, and faulty sources must fail with an exact message. The tests share only a painting
 * helper, no state.
 */
#include "ImageFiles.h"
#include "TexturePainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using TexturePainter::Canvas;
using TexturePainter::paint;

namespace {

// A source that fails to paint is reported with the painter's own message, yet the canvas is still
// returned: gtest's ASSERT macros cannot be used in a function that returns a value, so the
// calling test runs on.
Canvas painted(const std::string& source)
{
    Canvas canvas;
    std::string error;
    EXPECT_TRUE(paint(source, &canvas, &error)) << error;
    return canvas;
}

struct Texel {
    int x;
    int y;
    std::uint32_t value;
};

TEST(TexturePainterTest, PaintedFilesReadBackThroughTheEngineReader)
{
    // Gradients reach their end colour on the last pixel and round to nearest: over 5 pixels, blue
    // at x = 1 is 255 * 1 / 4 = 63.75, so 0x40, and at x = 2 it is 127.5, so 0x80. Half alpha over
    // opaque blue leaves 127 of 255 of the blue, 0x7f; over a clear pixel the source colour comes
    // through undarkened.
    const struct {
        const char* what;
        const char* source;
        // The sides after padding: 5 x 5 is expected as 8 x 8 and 4 x 3 as 4 x 4, while a side of
        // 1 stays 1.
        int surfaceWidth;
        int surfaceHeight;
        std::vector<Texel> texels;
    } table[] = {
        {"fill and a rectangle clipped at the edges", "size 4 3\nfill ff102030\nrect 2 1 5 5 ffff0000\n", 4, 4,
         {{0, 0, 0xff102030u}, {1, 2, 0xff102030u}, {2, 1, 0xffff0000u}, {3, 2, 0xffff0000u},
          // the engine's padding to powers of two
          {0, 3, 0u}}},
        {"frame", "size 5 5\nframe 0 0 5 5 1 ff00ff00\n", 8, 8,
         {{0, 0, 0xff00ff00u}, {2, 0, 0xff00ff00u}, {0, 2, 0xff00ff00u}, {4, 4, 0xff00ff00u}, {1, 1, 0u},
          {2, 2, 0u}, {5, 0, 0u}}},
        {"horizontal gradient", "size 5 1\nhgradient 0 0 5 1 ff000000 ff0000ff\n", 8, 1,
         {{0, 0, 0xff000000u}, {1, 0, 0xff000040u}, {2, 0, 0xff000080u}, {4, 0, 0xff0000ffu}}},
        {"vertical gradient of alpha, copied", "size 1 3\nmode copy\nvgradient 0 0 1 3 00ffffff ffffffff\n", 1, 4,
         {{0, 0, 0x00ffffffu}, {0, 1, 0x80ffffffu}, {0, 2, 0xffffffffu}}},
        {"disc", "size 5 5\ndisc 2 2 2 ffffffff\n", 8, 8,
         {{2, 2, 0xffffffffu}, {0, 1, 0xffffffffu}, {1, 0, 0xffffffffu}, {0, 0, 0u}, {4, 4, 0u}}},
        {"circle", "size 5 5\ncircle 2 2 2 1 ffffffff\n", 8, 8,
         {{0, 1, 0xffffffffu}, {2, 0, 0xffffffffu}, {2, 2, 0u}, {1, 1, 0u}, {0, 0, 0u}}},
        {"lines", "size 4 4\nline 0 0 3 3 ffffffff\nline 3 0 3 0 ff00ff00\n", 4, 4,
         {{1, 1, 0xffffffffu}, {3, 3, 0xffffffffu}, {1, 0, 0u}, {3, 0, 0xff00ff00u}}},
        {"half alpha over opaque and over a hole cut by copy",
         "size 2 1\nfill ff0000ff\nmode copy\nrect 1 0 1 1 00000000\nmode over\nrect 0 0 2 1 80ff0000\n", 2, 1,
         {{0, 0, 0xff80007fu}, {1, 0, 0x80ff0000u}}},
        {"pixel rows through a palette, scaled; clear characters leave what is there",
         "size 4 4\nfill 40000000\npalette . 00000000\npalette # ff112233\npalette / ff445566\n"
         "pixels 0 0 2\n  #.  \n//\nend\n",
         4, 4, {{1, 1, 0xff112233u}, {2, 0, 0x40000000u}, {0, 2, 0xff445566u}, {3, 3, 0xff445566u}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const std::vector<unsigned char> file = TexturePainter::tgaFile(painted(row.source));
        Tarvik::Graphics::MemorySurfaceSource target;
        // A value no row expects, so a texel still holding it cannot pass for a painted one or for
        // the zero padding.
        target.initialTexel = 0xdeadbeefu;
        ASSERT_EQ(Tarvik::Graphics::readTga(file.data(), file.size(), 4096, target),
                  Tarvik::Graphics::ReadResult::Image);
        // The size has to hold before any texel is looked up, since the index below is built from
        // the expected width; a mismatch ends the whole test, later rows included.
        ASSERT_EQ(target.surface.width, row.surfaceWidth);
        ASSERT_EQ(target.surface.height, row.surfaceHeight);
        for (const Texel& texel : row.texels) {
            // Rows are as long as the padded width, not the painted one: in the 5 x 5 frame, texel
            // (4, 4) is at 4 * 8 + 4 = 36.
            EXPECT_EQ(target.texels[static_cast<std::size_t>(texel.y) * row.surfaceWidth + texel.x], texel.value)
                << std::hex << "at " << std::dec << texel.x << "," << texel.y;
        }
    }
}

TEST(TexturePainterTest, NoiseIsDecidedBySeedAndPlaceAlone)
{
    const Canvas noisy = painted("size 8 8\nfill ff808080\nnoise 0 0 8 8 7 20\n");
    EXPECT_EQ(noisy.texels, painted("size 8 8\nfill ff808080\nnoise 0 0 8 8 7 20\n").texels);
    // A patch reaching past the canvas keeps the grain inside it.
    EXPECT_EQ(noisy.texels, painted("size 8 8\nfill ff808080\nnoise -3 -5 20 20 7 20\n").texels);
    EXPECT_NE(noisy.texels, painted("size 8 8\nfill ff808080\nnoise 0 0 8 8 8 20\n").texels);
    int changed = 0;
    // One offset is added to all three colour channels and alpha is left alone, so the grey stays
    // grey and red can stand for the texel: 128 give or take 20, from 108 to 148.
    for (std::uint32_t texel : noisy.texels) {
        const int red = static_cast<int>((texel >> 16) & 0xffu);
        EXPECT_EQ(texel >> 24, 0xffu);
        EXPECT_EQ((texel >> 8) & 0xffu, static_cast<unsigned>(red));
        EXPECT_EQ(texel & 0xffu, static_cast<unsigned>(red));
        EXPECT_LE(std::abs(red - 128), 20);
        changed += red != 128;
    }
    // More than half of the 64 texels must differ from the fill, so noise that does next to
    // nothing fails.
    EXPECT_GT(changed, 32);
    // Clear pixels stay transparent black; full amounts clamp.
    const Canvas clamped = painted("size 2 1\nrect 0 0 1 1 ff808080\nnoise 0 0 2 1 1 255\n");
    EXPECT_EQ(clamped.at(1, 0), 0u);
}

TEST(TexturePainterTest, BadSourcesAreRefusedWithTheirLine)
{
    const struct {
        const char* source;
        const char* message;
    } table[] = {
        {"", "no size given"},
        {"// only a comment\n", "no size given"},
        {"fill ff000000\n", "line 1: the size must come first"},
        {"size 2 2\nsize 2 2\n", "line 2: the size is given twice"},
        {"size 0 4\n", "line 1: each side must be 1 to 4096"},
        {"size 4097 1\n", "line 1: each side must be 1 to 4096"},
        {"size 2 2\n\n// note\nrect 0 0 1 ffffffff\n", "line 4: expected rect X Y WIDTH HEIGHT COLOUR"},
        {"size 2 2\nfill fff\n", "line 2: not a colour (eight hex digits AARRGGBB): fff"},
        {"size 2 2\nfill ff00zz00\n", "line 2: not a colour (eight hex digits AARRGGBB): ff00zz00"},
        {"size 2 2\nrect 0 x 1 1 ffffffff\n", "line 2: Y is a whole number -1000000 to 1000000, not x"},
        {"size 2 2\nrect 0 1.5 1 1 ffffffff\n", "line 2: Y is a whole number -1000000 to 1000000, not 1.5"},
        {"size 2 2\nrect 0 +1 1 1 ffffffff\n", "line 2: Y is a whole number -1000000 to 1000000, not +1"},
        {"size 2 2\nline 0 0 9999999 0 ffffffff\n", "line 2: X2 is a whole number -1000000 to 1000000, not 9999999"},
        {"size 2 2\nrect 0 0 -1 1 ffffffff\n", "line 2: WIDTH is a whole number 0 to 1000000, not -1"},
        {"size 2 2\ncircle 1 1 1 0 ffffffff\n", "line 2: THICKNESS is a whole number 1 to 1000000, not 0"},
        {"size 2 2\nnoise 0 0 2 2 1 256\n", "line 2: AMOUNT is a whole number 0 to 255, not 256"},
        {"size 2 2\nblur 3\n", "line 2: unknown command: blur"},
        {"size 2 2\nmode add\n", "line 2: the mode is over or copy, not add"},
        {"size 2 2\npalette ## ff000000\n", "line 2: a palette entry is one character, not ##"},
        {"size 2 2\npixels 0 0 65\n", "line 2: SCALE is a whole number 1 to 64, not 65"},
        {"size 2 2\npalette # ff000000\npixels 0 0\n#\n#x\nend\n", "line 5: 'x' is not in the palette"},
        {"size 2 2\n\npixels 0 0\n\n", "line 3: pixels without a closing end"},
    };
    for (const auto& row : table) {
        Canvas canvas;
        // A width no row asks for, so a painter that stores the size before a later line fails is
        // caught.
        canvas.width = 9;
        std::string error;
        EXPECT_FALSE(paint(row.source, &canvas, &error)) << row.source;
        EXPECT_EQ(error, row.message) << row.source;
        EXPECT_EQ(canvas.width, 9) << "a refused source changed the canvas";
    }
}

} // namespace
