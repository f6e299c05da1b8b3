#include "battle/Battle.h"

Battle::Battle(PlayState* state)
    : playState(state), pool(kPoolSize), flashColour(0.0f, 0.0f, 0.0f, 0.0f), flashFrames(0),
      turnEndRequested(false), turn(0), fieldEffect(0), situation(0), escapeAllowed(true)
{
    // A fresh smooth value takes its first target at once: the scene starts
    // dark and lights up.
    brightness.setTarget(0.0f);
    brightness.setTarget(1.0f);
    bgm.assign("通常戦闘");
}

Battle::~Battle()
{
    units.clear();
}

Unit* Battle::findUnit(const char* name) const
{
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        if (i.current()->matchesName(name)) {
            return i.current();
        }
    }
    return nullptr;
}

Unit* Battle::unitAt(int32_t side, int32_t x, int32_t y) const
{
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        if (unit->side == side && unit->x == x && unit->y == y) {
            return unit;
        }
    }
    return nullptr;
}

int32_t Battle::aliveCount(int32_t side) const
{
    int32_t count = 0;
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        count += i.current()->side == side && i.current()->isAlive();
    }
    return count;
}

bool Battle::anyUnitWithState302() const
{
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        if (i.current()->states.level302() != 0) {
            return true;
        }
    }
    return false;
}

void Battle::flashWhite()
{
    flashColour.set(0.5f, 1.0f, 1.0f, 1.0f);
    flashFrames = 4;
}
