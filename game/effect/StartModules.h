#pragma once

#include "effect/Module.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Unit;

// The modules that open a cast, chosen by the ability's effect kind. Each
// does all it shows on its first call and then only counts: busy for its
// first calls, running without blocking after them, never finished (the
// cast deletes it).
namespace Effect {
namespace Module {

// A technique: the unit turns to the point under the wind-up picture of
// 技. Busy for 16 calls.
class Action : public Module {
public:
    Action(Unit& unit, const Tarvik::Math::Vector3& point);
    int32_t step() override;

    Unit* unit;
    int32_t frame;
    Tarvik::Math::Vector3 point;
};

// An art: the unit turns to the point and casts under the picture of 術.
// Busy for 16 calls.
class MagicStart : public Module {
public:
    MagicStart(Unit& unit, const Tarvik::Math::Vector3& point);
    int32_t step() override;

    Unit* unit;
    Tarvik::Math::Vector3 point;
    int32_t frame;
};

// A spell card: the unit turns to the point and casts under the spell
// picture at its own size, with the spell's sound. Busy for 60 calls.
class Spell : public Module {
public:
    static constexpr int32_t kFrames = 60;

    Spell(Unit& unit, const Tarvik::Math::Vector3& point);
    int32_t step() override;

    Unit* unit;
    int32_t frame;
    Tarvik::Math::Vector3 point;
};

// A spell card with the caution picture over the field first; the spell
// answers for it.
class Caution : public Module {
public:
    Caution(Unit& unit, const Tarvik::Math::Vector3& point);
    int32_t step() override;

    Spell spell;
    Unit* unit;
    int32_t frame;
};

} // namespace Module
} // namespace Effect
