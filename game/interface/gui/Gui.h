#pragma once

#include <cstdint>

// The drawing every screen of the 2-D interface uses, from the system
// pictures: window frames, flat rectangles, gauges and the wall. Positions
// and sizes are virtual-screen units (800 x 600, origin at the centre, y
// up); a box is given by its top-left corner. Colours are ARGB, -1 opaque
// white.
namespace Gui {

// The depth of frames and rectangles.
constexpr float kDepth = 490.f;

// Nine pieces: corners at half size, edges and centre stretched. Whatever
// was queued before is drawn first, so the frame covers it. With pulse the
// frame brightens and dims over 180 counts of the game sequence.
void drawFrame(float x, float y, float width, float height, uint32_t color, bool pulse);
// Blended by the colour's alpha, depth test and writes off.
void drawRect(float x, float y, float width, float height, uint32_t color);
// A bar filled to the ratio over its background (none when backColour is
// 0), turned by angle degrees about its origin.
void drawGauge(float ratio, uint32_t fillColor, uint32_t backColor, float x, float y, float width, float height,
               float angle);
// The full-screen wall behind the title, menus, camp and game-over screens,
// drawn at once.
void drawWall();

} // namespace Gui
