#pragma once

#include <cstdint>

// The colours (ARGB) that the interface's windows, lists and panels share,
// named by what they mark. A colour only one screen uses stays with it.
namespace Palette {

// Values, rows and body text.
constexpr uint32_t kText = 0xffc0c0c0u;
// Labels, titles and captions.
constexpr uint32_t kLabel = 0xffffff80u;
// Too little, too low, a failure.
constexpr uint32_t kWarning = 0xffff8080u;
// A value that falls, and the enemy's side of a battle notice.
constexpr uint32_t kLoss = 0xffff8888u;
// What cannot be chosen now: nearly black, not the transparent 0.
constexpr uint32_t kUnusable = 0xff010101u;
// Window frames, notices and plain numbers: opaque white, no pulse.
constexpr uint32_t kWhite = 0xffffffffu;
// What heals or is restored.
constexpr uint32_t kHeal = 0xff80ff80u;
// Energy (SP) gained.
constexpr uint32_t kEnergy = 0xff80ffffu;

} // namespace Palette
