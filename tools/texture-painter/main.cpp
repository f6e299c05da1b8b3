// texture-painter SOURCE OUT.tga: paints a texture from its text source
// (*.texsrc) and writes it as a 32-bit TGA with alpha, top row first, so the
// repository holds recipes rather than pictures.
//
// A source is one statement per line; "//" starts a comment (not inside the
// rows of a pixel block). Numbers are whole, -1000000 to 1000000 (a size
// and a radius from 0, a thickness from 1), in digits alone; shapes are
// clipped to the canvas. Colours are eight hex digits AARRGGBB, alpha first
// ("ff336699" opaque, "80000000" half-transparent black, "00000000" clear).
//
//   size WIDTH HEIGHT                 first statement; 1 to 4096 a side; the
//                                     canvas starts transparent black
//   mode over|copy                    over (the default) blends what is drawn
//                                     by its alpha onto what is there; copy
//                                     writes the colour as it is, alpha too,
//                                     which is how holes are cut
//   fill COLOUR                       the whole canvas
//   rect X Y WIDTH HEIGHT COLOUR      a filled rectangle, X Y its top left
//   frame X Y WIDTH HEIGHT THICKNESS COLOUR
//                                     a border THICKNESS wide inside that rectangle
//   hgradient X Y WIDTH HEIGHT LEFT RIGHT
//   vgradient X Y WIDTH HEIGHT TOP BOTTOM
//                                     a rectangle whose colour runs channel by
//                                     channel (alpha too) from the first column
//                                     (row) to the last
//   disc X Y RADIUS COLOUR            the pixels within RADIUS + 1/2 of X Y
//   circle X Y RADIUS THICKNESS COLOUR
//                                     the outer THICKNESS pixels of that disc
//   line X1 Y1 X2 Y2 COLOUR           one pixel wide, both ends included
//   noise X Y WIDTH HEIGHT SEED AMOUNT
//                                     adds to red, green and blue of each pixel
//                                     one value from -AMOUNT to AMOUNT (0 to 255)
//                                     that only SEED and the pixel's place
//                                     decide; alpha stays, clear pixels stay clear
//   palette CHARACTER COLOUR          the colour of a character in pixel rows
//   pixels X Y [SCALE]                the lines up to "end" are rows of palette
//                                     characters from X Y down, each character
//                                     SCALE x SCALE pixels (1 to 64); leading and
//                                     trailing blanks are not characters
//
// A refused source is named with its line (a number with its range) and
// nothing is written; a failed write leaves an earlier OUT.tga whole.
#include "TexturePainter.h"
#include "ToolCommand.h"
#include "ToolFiles.h"

#include <cstdio>
#include <string>

namespace {

const char* const kUsage =
    "usage: texture-painter SOURCE OUT.tga\n"
    "Paints a texture from its text source (*.texsrc; the format heads\n"
    "tools/texture-painter/main.cpp) and writes it as a 32-bit TGA.\n"
    "exit: 0 written; 1 SOURCE refused with its line, or OUT.tga not written (named\n"
    "on standard error); 2 usage; 3 fatal end\n";

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc != 3) {
        return ToolCommand::usageError(kUsage);
    }
    std::string source;
    if (!ToolFiles::readSource("texture-painter", argv[1], &source)) {
        return ToolCommand::kRefused;
    }
    TexturePainter::Canvas canvas;
    std::string error;
    if (!TexturePainter::paint(source, &canvas, &error)) {
        std::fprintf(stderr, "texture-painter: %s: %s\n", argv[1], error.c_str());
        return ToolCommand::kRefused;
    }
    if (!ToolFiles::writeFile(argv[2], TexturePainter::tgaFile(canvas))) {
        std::fprintf(stderr, "texture-painter: cannot write %s\n", argv[2]);
        return ToolCommand::kRefused;
    }
    return ToolCommand::kDone;
}
