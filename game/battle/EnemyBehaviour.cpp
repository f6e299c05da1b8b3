#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Behaviour.h"
#include "database/Enemy.h"
#include "member/Member.h"

void Battle::decideEnemies()
{
    Database::Behaviour::Abilities drawn;
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        Unit& unit = *i.current();
        const Database::Enemy* type = unit.member->enemyType();
        if (unit.side != 1 || !type || !unit.needsCommand()) {
            continue;
        }
        drawn.clear();
        type->behaviour.choose(drawn, unit.member->level(), unit.hpRatio());
        for (const Database::Ability* ability : drawn) {
            // A draw the unit cannot use now, or one with no living unit in
            // its reach, is dropped.
            int32_t side = 0;
            int32_t x = 0;
            int32_t y = 0;
            if (unit.canUse(*ability) && unit.chooseTarget(*ability, side, x, y)) {
                unit.reserve(0, *ability, side, x, y);
            }
        }
    }
}
