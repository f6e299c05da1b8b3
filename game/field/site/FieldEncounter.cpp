/*
 * Counts the player's arrivals and turns them into random battles. The roll advances a step
 * counter in the play state's variables, tests it against a threshold from the table's frequency,
 * then draws a group and, after the first battle, the first strike. The result goes to one
 * registered starter shared by the whole program.
 */
#include "field/site/FieldEncounter.h"

#include "database/EncounterTable.h"
#include "database/PassiveList.h"
#include "database/variables/VariableStore.h"
#include "flow/play/Party.h"
#include "flow/play/PlayState.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"
#include "picture/random/WeightedChoice.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace FieldEncounter {

namespace {

BattleStarter gStarter = nullptr;

// Steps past the threshold at which the chance of a battle is one half.
constexpr float kHalfChanceSteps = 32.0f;

bool holds(const Database::PassiveList& passives, const char* name)
{
    return passives.levelOf(name) > 0;
}

} // namespace

void setBattleStarter(BattleStarter starter)
{
    gStarter = starter;
}

const EncounterGroup* chooseGroup(const EncounterTable& table)
{
    const int32_t n = table.groups.count();
    if (n == 0) {
        return nullptr;
    }
    WeightedChoice choice;
    choice.reset(n);
    for (int32_t k = 0; k < n; ++k) {
        choice.add(table.groups.element(k)->priority);
    }
    return table.groups.element(choice.pick());
}

Situation firstStrike(const EncounterGroup& group, const Database::PassiveList& passives)
{
    // The weights are absolute chances out of 1, added in the order the cases below number them.
    // With forestall and backAttack both 1 and no passives they sum to 0.15, and the remaining
    // 0.85 falls to the default, an even start.
    WeightedChoice choice;
    choice.reset(3);
    choice.add(holds(passives, kSurpriseSupport) ? 0.1f : 0.05f);
    choice.add(group.forestall * (holds(passives, kAvoidSurprise) ? 0.03f : 0.05f));
    choice.add(group.backAttack * (holds(passives, kAvoidBackAttack) ? 0.03f : 0.05f));
    switch (choice.draw(1.0f)) {
    case 0:
        return kPartyFirst;
    case 1:
        return kEnemiesFirst;
    case 2:
        return kBackAttack;
    default:
        return kEven;
    }
}

bool roll(const EncounterTable& table, PlayState& state)
{
    if (table.groups.count() == 0) {
        return false;
    }
    VariableStore& variables = state.variables();
    int32_t& steps = variables.integer("encounter");
    ++steps;
    // A higher frequency shortens the quiet stretch: at 2 the threshold is 16, so step 17 is the
    // first that can start a battle.
    const float threshold = kHalfChanceSteps / table.frequency;
    const float past = static_cast<float>(steps) - threshold;
    if (past <= 0.0f) {
        return false;
    }
    if (GameMath::saturation(past, 1.0f, kHalfChanceSteps) <= GameRandom::instance()->getFloat(1.0f)) {
        return false;
    }
    BattleStart start;
    start.scene = table.scene.text();
    start.levelBonus = GameMath::saturation(past - 1.0f, 0.1f, 10.0f);
    // Cleared before the refusals below, so a battle avoided by the passive or lacking a starter
    // still begins a new quiet stretch.
    steps = 0;
    start.group = chooseGroup(table);
    // The party's first battle always starts even.
    if (variables.integerValue("battleCount") > 0) {
        Database::PassiveList passives;
        state.party().collectPassives(passives);
        if (holds(passives, kAvoidEncounters) && state.progressRatio() - 0.2f > state.levelRatio()) {
            return false;
        }
        start.situation = firstStrike(*start.group, passives);
    }
    if (!gStarter) {
        gDebugStream << "FieldSite : a fight would start here (scene " << start.scene << ", situation "
                     << std::to_string(static_cast<int32_t>(start.situation)) << "), but no battle starter is registered in this program"
                     << Tarvik::endl;
        return false;
    }
    // The group belongs to the table, so the starter must use it while that table lives.
    gStarter(state, start);
    return true;
}

} // namespace FieldEncounter
