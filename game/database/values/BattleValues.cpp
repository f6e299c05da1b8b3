#include "database/values/BattleValues.h"

#include "database/values/StatusValues.h"

BattleValues::BattleValues()
    : Weapon(mCells[0]), Protector(mCells[1]), Attack(mCells[2]), Magic(mCells[3]), Speed(mCells[4]), Resist(mCells[5]),
      Charisma(mCells[6])
{
}

BattleValues::BattleValues(const BattleValues& q) : BattleValues()
{
    assign(q);
}

BattleValues& BattleValues::operator=(const BattleValues& q)
{
    assign(q);
    return *this;
}

void BattleValues::fromStatus(const StatusValues& s)
{
    Weapon = 0;
    Protector = 0;
    Attack = s.strength;
    Magic = s.intellect;
    Speed = s.agility;
    // Sums in 64 bits: the means of values near the int range stay exact.
    Resist = static_cast<int32_t>((int64_t(s.spirit) + s.stamina) / 2);
    Charisma = static_cast<int32_t>((int64_t(s.strength) + s.intellect + s.agility) / 3);
}

void BattleValues::clampNegative()
{
    for (int32_t& cell : mCells) {
        if (cell < 0) {
            cell = 0;
        }
    }
}
