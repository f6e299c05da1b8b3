#pragma once

#include "database/Attack.h"
#include "database/Database.h"
#include "foundation/containers/List.h"
#include "foundation/containers/SharedPtr.h"
#include "foundation/text/String.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>
#include <vector>

class Battle;
class Unit;
namespace Picture {
class Animation;
}

// A state an action adds to a unit, or recoils onto its actor.
struct StateChange {
    const Database::State* state;
    int32_t level;
};

// What one action does to one unit: a miss, damage or a heal of an amount,
// and the states it adds. Settled when the action is made; written into the
// unit only when the casts of the turn have played (apply).
class ActionResult {
public:
    enum Kind : int32_t { kMiss = 0, kDamage = 1, kHeal = 2 };
    // A miss rolled before any amount is not settled; damage on a unit
    // already down costs its member's EP instead of HP.
    enum Outcome : int32_t { kUnsettled = 0, kLanded = 1, kLandedOnDown = 2 };

    // The hit roll, darkness, the power of the merged attack against the
    // target's elements, protector and factors, guard, rear cover and the
    // states that land.
    ActionResult(Unit& target, const Unit& actor, const Database::Ability& ability,
                 const Database::Attack& attack);
    // A plain result of the kind and amount, settled.
    ActionResult(Unit& target, int32_t kind, int32_t amount);
    ActionResult(const ActionResult&) = delete;
    ActionResult& operator=(const ActionResult&) = delete;

    int32_t kindOf() const { return kind; }
    int32_t amountOf() const { return amount; }
    // The amount when it landed on a standing unit, else 0.
    int32_t hpAmount() const;
    // On a unit already down: the amount in EP, at least 1 for a positive
    // amount.
    int32_t epAmount() const;
    // The amount less the percentage; 100 turns the result into a miss
    // without states.
    void reduce(int32_t percent);
    // HP, EP, the party's losses and the states into the target. HP is not
    // clamped: the battle's next refresh does that.
    void apply();
    // The numbers and state marks over the target.
    void show();

    int32_t kind;
    int32_t amount;
    int32_t outcome;
    std::vector<StateChange> stateChanges;
    Unit* target;

private:
    void settle();
};

// One use of one ability by one unit at one cell. Making it settles at once
// everything it does: the cell is aimed anew when it must be, the ability,
// weapon and equipment merge into one attack, every unit in the area gets a
// result, recoil states are rolled for the actor and the cost is paid.
// Nothing changes on the units until applyResults; the casts show the hits
// in between.
class BattleAction {
public:
    // A negative command index (automatic answers and pursuits pass -2)
    // keeps the actor's weapon slot; any other takes that slot first.
    BattleAction(Unit& actor, const Database::Ability& ability, int32_t commandIndex, int32_t side, int32_t x,
                 int32_t y, const char* name, bool retarget, bool payCost);
    BattleAction(const BattleAction&) = delete;
    BattleAction& operator=(const BattleAction&) = delete;

    // Aims anew when the cell has emptied, when an enemy acts on a
    // reservation, or when a reservation's cell has left the reach; then
    // the results and the recoils.
    void resolve(bool retarget);
    // A draining attack heals its actor by the damage it deals.
    void addDrain();
    // The results, the actor's recoil states and recoil counter, and the
    // factors it used.
    void applyResults();
    // Display only: the numbers and marks of every result and of the
    // actor's recoil, then the hit motions.
    void showResults();
    void playHitMotions();
    bool anyLanded() const;
    // The first result aimed at the unit, or null.
    ActionResult* resultFor(const Unit& unit) const;
    // The animation on the model of every unit the action did not miss.
    void playOnTargets(const SharedPtr<Picture::Animation>& animation);
    // Aiming anew found no living unit in reach: the action does nothing,
    // not even its cost.
    bool isDropped() const { return dropped; }

    Battle* battle;
    Unit* actor;
    const Database::Ability* ability;
    Database::Attack attack;
    // One per result, in result order.
    std::vector<Unit*> targets;
    Tarvik::Math::Vector3 targetPoint;
    String name;
    int32_t side;
    int32_t x;
    int32_t y;
    List<ActionResult> results;
    List<ActionResult> selfResults;
    std::vector<StateChange> selfStates;
    bool dropped;
};
