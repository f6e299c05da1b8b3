#pragma once

#include "ToolCommand.h"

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
// The group index of fightEncounter that lets the table draw any of its
// groups by their weights, as the field does.
constexpr int32_t kAnyGroup = -1;

// The exit codes: the tools' own for an ended fight and for damaged input,
// and one of the fight's for a fight that did not end.
enum : int32_t { kEnded = ToolCommand::kDone, kDamaged = ToolCommand::kRefused, kUnfinished = 4 };

// Who gives the party's commands: the plain player heals, catches its
// breath and attacks; the decide-only player, as a new player pressing x
// every turn, takes the command each member's menu opens on, on the first
// target its list opens on, and the fight stops unfinished ("result:
// stuck, ...") when a menu opens on a command that cannot be used, on which
// x would do nothing.
enum class Player { kPlain, kDecideOnly };

// Runs the battle element (CP932 texts) of the document named source (CP932,
// named in the reports) and prints, in UTF-8, one line per applied result,
// the casts line and the closing line. A problem of the data is written to
// problem with kDamaged: whatever the game would report of the element as it
// loads (an enemy the data lacks, a missing attribute) and play on without,
// since a fight without it tells its author nothing.
int32_t fight(SimGame& game, const Nml::Element& battle, const char* source, Player player, std::string& problem);
// The same for a random battle of the encounter element: the group with
// that index, begun as the field begins one: the steps counted from the
// play state's last fight until the roll starts it, with the level bonus of
// those steps (and, after the party's first fight, the first strike).
// With settle, a fight that does not end in a game over runs on until its
// ending has closed, every window read with x, as the game plays it before
// the field comes back: the members have grown, the spoils are in the bag
// and the energy is drained, for a fight that follows.
int32_t fightEncounter(SimGame& game, const Nml::Element& encounter, const char* source, int32_t group,
                       Player player, std::string& problem, bool settle = false);

} // namespace BattleSim
