#pragma once

#include <cstdint>

// The interface's use of the picture manager's text layer: a text measured
// in a font (0 .. 2) and a text printed at a pen position, virtual-screen
// units.
namespace GuiText {

// Each byte is half a font size wide; each line one font size high.
void measure(const char* text, int32_t font, int32_t* width, int32_t* height);
int32_t fontSize(int32_t font);
// Prints at (x, y) and returns the pen's y after it (one line down).
int32_t print(const char* text, int32_t font, uint32_t color, int32_t x, int32_t y);

} // namespace GuiText
