#include "battle/Battle.h"
#include "battle/BattleEffects.h"
#include "battle/Unit.h"
#include "database/Enemy.h"
#include "flow/play/PlayState.h"
#include "interface/gui/Palette.h"
#include "member/Member.h"

namespace {

constexpr int32_t kRevival = 204;

} // namespace

void Unit::setUpAsEnemy(const Database::Enemy& enemy, float grade)
{
    member->setUpFromEnemy(enemy, battle->playState->encounterLevel(), grade);
    ensureInstance();
    reset();
    recompute();
    clampPoints();
    appear();
    battle->flashWhite();
}

// A revival uses one level of its state, and the levels left serve the
// next falls: every other state goes with the fall, the revival's stays. A
// unit that came back does not also become another enemy type.
void Unit::onDefeated()
{
    hp = 0;
    const bool revived = states.level(kRevival, -1) > 0;
    if (revived) {
        BattleEffects::playRevival(*this);
        hp = member->status.HP;
        states.consume(kRevival, -1);
        addDamageMessage(hp, Palette::kHeal, false, 0.0f);
    }
    const Database::Enemy* enemy = revived ? nullptr : member->enemyType();
    if (enemy && enemy->metamorphoses.count() > 0) {
        if (const Database::Enemy* next = enemy->metamorphoseTarget()) {
            setUpAsEnemy(*next, 1.0f);
            battle->requestTurnEnd();
        }
    }
    chargeTurns = 0;
    recoilTurns = 0;
    weaponSlot = -1;
    reserved.clear();
    states.clearAllBut(kRevival);
    modifiers.clear();
}
