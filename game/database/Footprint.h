#pragma once

#include <cstdint>

namespace Footprint {

// The cells a body of the field takes beyond its own: a symbol's
// "collision" pairs and a map object's "keepOut" pairs, each an offset
// along x and y from the body's cell that turns with it. Either stands
// within a map, whose side is far below a thousand cells.
inline constexpr int32_t kReach = 1024;

} // namespace Footprint
