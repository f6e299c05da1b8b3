/*
 * Runs an announcement window through slide-in, rest and slide-out on a single frame counter,
 * which update raises and offset turns into a distance from the resting centre.
 */
#include "battle/SlidingNotice.h"

#include "interface/gui/Palette.h"
#include "picture/random/GameRandom.h"

#include <algorithm>

namespace {

constexpr int32_t kFont = 2;
constexpr uint32_t kPartyColor = 0xff00ffffu;
constexpr uint32_t kEnemyTextColor = 0xfff8888fu;

} // namespace

SlidingNotice::SlidingNotice(const char* text, int32_t side)
    : count(0), lifetime(kLifetime), direction(GameRandom::instance()->getInt(4)), centre{kRestX, kRestY}
{
    const bool party = side == 0;
    window.addLine(text, party ? kPartyColor : kEnemyTextColor, kFont);
    window.setFrameColor(party ? kPartyColor : Palette::kLoss);
}

// Squared distances make the window brake on arrival and speed up on leaving: with lifetime 256,
// count 1 gives 841, counts 30 to 226 give 0 and count 255 gives -841.
int32_t SlidingNotice::offset() const
{
    if (count < kSlide) {
        return (count - kSlide) * (count - kSlide);
    }
    const int32_t leaving = lifetime - kSlide;
    if (count <= leaving) {
        return 0;
    }
    return -(count - leaving) * (count - leaving);
}

// At count 100 the lifetime becomes 130, so leaving starts now; at count 10 it becomes 60, which
// lets the slide-in finish.
void SlidingNotice::leave()
{
    lifetime = std::max(std::min(lifetime, count + kSlide), 2 * kSlide);
}

int32_t SlidingNotice::update()
{
    count += 1;
    if (count >= lifetime) {
        return 1;
    }
    int32_t o = offset();
    if (direction % 2 == 0) {
        o = -o;
    }
    if (direction >= 2) {
        window.setCentre(centre[0] + o, centre[1]);
    } else {
        window.setCentre(centre[0], centre[1] + o);
    }
    window.draw(true, -1);
    return 0;
}
