#pragma once

#include <cstdint>

// The virtual 2-D screen the interface lays out on: 640 x 480 units, origin
// at the centre, y up, whatever the window's size.
namespace ScreenLayout {

// The top-left corner.
constexpr int32_t kLeft = -320;
constexpr int32_t kTop = 240;
// The picture manager's font of menu and panel text (0 is the small one, 2
// the talk window's).
constexpr int32_t kFont = 1;

} // namespace ScreenLayout
