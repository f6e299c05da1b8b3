/*
 * Adds one member's worth to the running totals of a fight, with sums that saturate; a member
 * without an enemy type still counts for technique points and maxima, but brings no money or
 * drops.
 */
#include "battle/Spoils.h"

#include "database/Enemy.h"
#include "database/values/SaturatedSum.h"
#include "member/Member.h"
#include "picture/random/GameRandom.h"

#include <algorithm>

void Spoils::add(const Member& member)
{
    const Database::Enemy* type = member.enemyType();
    if (type) {
        money = saturatedSum(money, type->score);
    }
    techniquePoints = saturatedSum(techniquePoints, member.status.rating());
    for (int32_t i = 0; i < 8; ++i) {
        highest[i] = std::max(highest[i], member.status[i]);
    }
    if (!type) {
        return;
    }
    for (int32_t i = 0; i < type->drops.count(); ++i) {
        const Database::Enemy::Drop& drop = *type->drops.element(i);
        // The draw comes first, so an entry without a tool still uses up a random number.
        if (GameRandom::instance()->getInt(100) < drop.rate && drop.tool) {
            drops.push_back(drop.tool);
        }
    }
}
