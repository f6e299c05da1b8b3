#pragma once

#include <cstdint>

namespace Tarvik {
namespace Input {

// Turns a hat reading (hundredths of a degree clockwise from up; low 16 bits
// 0xFFFF = centred) into the buttons up, down, left and right, 1 = held. Each
// direction covers 135 degrees, so a diagonal holds two.
void setHatButtons(std::uint32_t pov, std::uint8_t upDownLeftRight[4]);

} // namespace Input
} // namespace Tarvik
