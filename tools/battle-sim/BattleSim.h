#pragma once

#include <cstdint>
#include <string>

class SimGame;
namespace Nml {
class Element;
}

// One fight for data authors and tests: the battle element's command (or a
// group of an encounter table) run on a new game or a loaded save, every
// party member taking a plain player's command at once, every applied result
// printed, and the kinds of cast played and the ending.
namespace BattleSim {

constexpr int32_t kTurnLimit = 200;
// A fight in which no turn begins for this many frames waits for something
// no program gives (a confirm window, say): it counts as unfinished.
constexpr int32_t kFramesPerTurnLimit = 20000;

// The exit codes.
enum : int32_t { kEnded = 0, kUnfinished = 1, kDamaged = 2 };

// Runs the battle element (CP932 texts) and prints, in UTF-8, one line per
// applied result, the casts line and the closing line. A problem of the data is written to
// problem with kDamaged.
int32_t fight(SimGame& game, const Nml::Element& battle, std::string& problem);
// The same for a random battle of the encounter element: the group with
// that index, begun as the field begins one (even, without a level bonus).
int32_t fightEncounter(SimGame& game, const Nml::Element& encounter, int32_t group, std::string& problem);

} // namespace BattleSim
