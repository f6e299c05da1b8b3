/*
 * Turns one won battle into permanent growth by adding to the member's own experience, status and
 * skills and recording each rise in the two outputs. Experience goes first, because the status
 * target and the level term of the skill chances are both read from the new total. The status pass
 * then merges two chances per value into one draw, and the skill pass weighs each used school
 * against the sum of all skills. Both passes draw from the shared GameRandom, so adding or
 * reordering draws changes the results that follow.
 */
#include "member/Member.h"

#include "database/Shell.h"
#include "database/values/FactorValues.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int32_t kHpIndex = 0;
constexpr int32_t kSpIndex = 1;
constexpr int32_t kEpIndex = 2;
constexpr int32_t kTopHp = 999;
constexpr int32_t kTopValue = 99;
constexpr int32_t kTopSkill = SkillValues::kMaxLevel;

// (log10(E) - 2) x scale: how far the strongest enemy's HP lies above 100.
// With no enemy HP to measure there is nothing to pull toward.
float enemyStrength(int32_t enemyHp, float scale)
{
    // Each tenfold of HP adds one scale: 1000 HP at scale 500 gives 500, 100 HP gives 0, and fewer
    // than 100 gives a negative strength.
    return enemyHp > 0 ? (std::log10(static_cast<float>(enemyHp)) - 2.0f) * scale : 0.0f;
}

float sat(float v, float half)
{
    return GameMath::saturation(v, 1.0f, half);
}

} // namespace

void Member::grow(StatusValues& statusGains, SkillValues& skillGains, const StatusValues& enemyMaxima,
                  int32_t experienceGain, const FactorValues& usedFactors)
{
    statusGains.clear();
    skillGains.clear();
    if (levelFraction() < 1.0f) {
        // The sum is made in 64 bits, so a large gain stops at INT32_MAX instead of overflowing.
        experience = static_cast<int32_t>(std::clamp(int64_t(experience) + experienceGain, int64_t(0),
                                                     int64_t(INT32_MAX)));
    }
    StatusValues prescribed;
    statusAtLevel(prescribed);
    const StatusValues& full = mShell->status.status;
    GameRandom& random = *GameRandom::instance();

    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        const bool hpValue = i == kHpIndex;
        if (status[i] >= (hpValue ? kTopHp : kTopValue)) {
            continue;
        }
        const float d = static_cast<float>(prescribed[i]) - static_cast<float>(status[i]);
        // The shortfall against the level's value sets the first chance: 50 points behind gives
        // 0.5, or 750 for HP, and a value at or above its target gives 0.
        float p = d > 0.0f ? d / (d + (hpValue ? 750.0f : 50.0f)) : 0.0f;
        float w = 1.0f;
        float divisor = 50.0f;
        float e = static_cast<float>(enemyMaxima[i]);
        if (hpValue) {
            w = 10.0f;
            divisor = 1000.0f;
            e = enemyStrength(enemyMaxima[kHpIndex], 500.0f);
        } else if (i == kSpIndex) {
            // SP and EP are measured against the enemies' HP, not against their own SP or EP
            // maxima.
            e = enemyStrength(enemyMaxima[kHpIndex], 25.0f);
        } else if (i == kEpIndex) {
            divisor = 40.0f;
            e = enemyStrength(enemyMaxima[kHpIndex], 20.0f);
        }
        const float x = e - static_cast<float>(status[i]) - 10.0f * w;
        // The bracket stays between 0 and 0.1 and is 0.05 at x = 0. With HP 400, enemy strength
        // 500 and a full HP of 500, x is 0 and y is 0.05 x 500 / 1000 = 0.025.
        const float y = (0.05f * x / (std::fabs(x) + 10.0f * w) + 0.05f) * static_cast<float>(full[i]) / divisor;
        // Joins the two as independent chances: p 0.5 and y 0.025 give 0.5125.
        p = p + (1.0f - p) * y;
        if (!(random.getFloat(1.0f) < p)) {
            continue;
        }
        int32_t gain = 1;
        if (hpValue) {
            // The second operand is at least 1 here, as values at their cap were skipped above,
            // and it stops HP at 999.
            gain = std::min(1 + random.getInt(31), kTopHp - status[i]);
        }
        statusGains[i] += gain;
        status[i] += gain;
    }

    const float n = std::trunc(levelFraction() * 30.0f);
    int32_t total = 0;
    for (int32_t j = 0; j < SkillValues::kCount; ++j) {
        // Summed before the loop and not updated in it, so one skill's rise does not alter the
        // chances of the next.
        total += skills[j];
    }
    for (int32_t j = 0; j < SkillValues::kCount; ++j) {
        if (skills[j] >= kTopSkill || usedFactors[j] == 0) {
            continue;
        }
        // The character's own schools grow more easily.
        const float t = n - static_cast<float>(skills[j]) + (mShell->status.skill[j] != 0 ? 10.0f : 0.0f);
        float q = (sat(t + 8.0f, 8.0f) + sat(t - 5.0f, 2.0f) + 2.0f) / 2.0f * 0.1f;
        // Favours the schools that already make up most of the total: skills 10 and 0 give factors
        // of 20/20 and 10/20. The added 10 also keeps the divisor above zero when no skill has
        // been learnt.
        q = q * static_cast<float>(skills[j] + 10) / static_cast<float>(total + 10);
        if (random.getFloat(1.0f) < q) {
            ++skills[j];
            skillGains[j] = 1;
        }
    }
}
