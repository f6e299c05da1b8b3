/*
 * Splits a hat angle into four flags, testing up against down and right against left separately.
 */
#include "HatButtons.h"

namespace Tarvik {
namespace Input {

void setHatButtons(std::uint32_t pov, std::uint8_t upDownLeftRight[4])
{
    std::uint8_t& up = upDownLeftRight[0];
    std::uint8_t& down = upDownLeftRight[1];
    std::uint8_t& left = upDownLeftRight[2];
    std::uint8_t& right = upDownLeftRight[3];
    up = down = left = right = 0;
    if ((pov & 0xFFFFu) == 0xFFFFu) {
        return;
    }
    // Up spans the wrap through zero, hence the "or": 4500 sets up here and right below.
    if (pov <= 6750 || pov >= 29251) {
        up = 1;
    } else if (pov >= 11251 && pov <= 24750) {
        down = 1;
    }
    if (pov >= 2251 && pov <= 15750) {
        right = 1;
    } else if (pov >= 20251 && pov <= 33750) {
        left = 1;
    }
}

} // namespace Input
} // namespace Tarvik
