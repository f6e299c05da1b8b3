#pragma once

#include "database/Database.h"

#include <cstdint>

class EncounterTable;
struct EncounterGroup;
class PlayState;

// The random battles of the field: the roll the site makes on every cell
// the player arrives on, over the table of its map or site. It counts steps
// in the integer variable "encounter", decides whether a battle starts,
// chooses the group and who strikes first, and hands that to the battle
// starter.
namespace FieldEncounter {

// Who strikes first.
enum Situation : int32_t {
    kEven = 0,
    kPartyFirst = 1,
    kEnemiesFirst = 2,
    kBackAttack = 3,
};

// The passives the party's equipment may hold against the first strike.
inline constexpr const char* kAvoidEncounters = "エンカウント回避";
inline constexpr const char* kSurpriseSupport = "奇襲サポート";
inline constexpr const char* kAvoidSurprise = "奇襲回避";
inline constexpr const char* kAvoidBackAttack = "バックアタック回避";
// The track a random battle plays.
inline constexpr const char* kBattleMusic = "通常戦闘";

// What a random battle begins with.
struct BattleStart {
    // The table's battle scene.
    const char* scene = "";
    // The group chosen: its members and races are the enemies.
    const EncounterGroup* group = nullptr;
    Situation situation = kEven;
    // Grows with the steps taken past the threshold; added to the group's
    // rank when its races are drawn.
    float levelBonus = 0.0f;
};

// Builds the battle of an encounter for the play state with the scene and
// the situation, hands it to the field's encounter transition
// (FieldSite::beginEncounter), names its music kBattleMusic, then creates
// the group's members (grade 1) and its races with followers at the rank
// plus the level bonus (grade 1). The battle layer registers it; while
// none is registered no battle starts, and each roll that would start one
// logs a line.
using BattleStarter = void (*)(PlayState& state, const BattleStart& start);
void setBattleStarter(BattleStarter starter);

// A group drawn by the groups' priorities; null for a table without any.
const EncounterGroup* chooseGroup(const EncounterTable& table);
// The first strike of the group against a party holding the passives, one
// random draw: the party strikes first 5% of the time (10% with
// kSurpriseSupport), the enemies 5% (3% with kAvoidSurprise) of the group's
// forestall, a back attack 5% (3% with kAvoidBackAttack) of its backAttack.
Situation firstStrike(const EncounterGroup& group, const Database::PassiveList& passives);
// One arrival: true when it started a battle. A table without groups
// neither counts nor rolls. Before the party's first battle ("battleCount"
// 0) the situation is always even; after it, kAvoidEncounters refuses the
// battle on a site more than 0.2 below the party's progress.
bool roll(const EncounterTable& table, PlayState& state);

} // namespace FieldEncounter
