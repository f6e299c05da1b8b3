#pragma once

#include "database/values/ValueCells.h"

class StatusValues;

// The seven values a battle derives from a status set, by the term table's
// battle value names.
class BattleValues : public ValueCells<7> {
public:
    BattleValues();
    BattleValues(const BattleValues& q);
    BattleValues& operator=(const BattleValues& q);

    // Weapon and Protector 0, Attack strength, Magic intellect, Speed
    // agility, Resist (spirit + stamina) / 2, Charisma the mean of strength,
    // intellect and agility; divisions truncate toward zero.
    void fromStatus(const StatusValues& status);
    void clampNegative();

    int32_t& Weapon;
    int32_t& Protector;
    int32_t& Attack;
    int32_t& Magic;
    int32_t& Speed;
    int32_t& Resist;
    int32_t& Charisma;

    // In a 128 x 140 window frame at (x, y): the names, and from (x + 80, y)
    // the values three characters wide.
    // Drawn by the records' panels, in panels/StatusPanels.cpp.
    void draw(int32_t x, int32_t y) const;
};
