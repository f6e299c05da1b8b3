/*
 * Plays a fight frame by frame, each phase returning 1 from update once it is over. Command turns
 * the menus' choices into reservations and adds a Cast phase. Cast works through the reservations
 * one actor at a time, playing the casts before writing the results, until no actor is left and it
 * pushes the turn's end. TurnEnd takes one step per call and moves the turn counter on last. The
 * phases share their state through the battle, above all its units, its situation and the request
 * to end the turn.
 */
#include "battle/BattlePhases.h"

#include "battle/BattleCamera.h"
#include "battle/BattleEffects.h"
#include "battle/CommandMenu.h"
#include "battle/TargetSelection.h"
#include "database/Ability.h"
#include "flow/play/PlayState.h"
#include "interface/gui/Palette.h"
#include "interface/music/BGM.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kEscapeCommand = "逃げる";
constexpr int32_t kTurnEndPause = 60;

} // namespace

int32_t Battle::Start::update()
{
    // Indexed by the battle's situation. Entry 0 is null because an ordinary opening announces
    // nothing, and the range check below keeps it and values past 3 from being shown.
    static const char* const kOpenings[] = {nullptr, "先手を取った！", "奇襲だ！", "バックアタック！"};
    const int32_t situation = battle->situation;
    if (situation >= 1 && situation <= 3 && battle->playState) {
        battle->playState->showMessage(kOpenings[situation]);
    }
    return 1;
}

int32_t Battle::Initialize::update()
{
    if (Picture::Manager* manager = Picture::Manager::instance()) {
        manager->fadeTo(0);
        manager->camera().snapNextChange();
    }
    battle->poseUnits();
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        i.current()->appear();
    }
    BattleCamera::reset();
    if (BGM* bgm = BGM::instance()) {
        bgm->play(battle->bgm.text());
    }
    return 1;
}

int32_t Battle::Wait::update()
{
    // Counted down before the test, so a wait of 60 ends in its 60th call, and one of 0 ends in
    // its first call just like a wait of 1.
    frames -= 1;
    return frames <= 0 ? 1 : 0;
}

Battle::Command::Command(Battle& owner) : leadIn(kLeadIn), battle(&owner), current(0)
{
    // Lowered before the units are asked for commands below, so that question already sees this
    // turn's value. The test for zero keeps the counter from going negative.
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        if (unit->recoilTurns != 0) {
            unit->recoilTurns -= 1;
        }
    }
    // In situation 2 the party gets no menus, so update goes straight to finalise after the
    // lead-in and only the enemies choose.
    if (battle->situation != 2) {
        for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
            if (i.current()->needsPlayerCommand()) {
                menus.add(new CommandMenu(*i.current()));
            }
        }
    }
    BattleCamera::reset();
}

Battle::Command::~Command() = default;

int32_t Battle::Command::update()
{
    if (leadIn > 0) {
        battle->layOutStatusLines(nullptr);
        leadIn -= 1;
        // The count starts at 60, so the units are posed in the 45th frame, 15 frames before the
        // first menu runs.
        if (leadIn == 15) {
            battle->poseUnits();
        }
        return 0;
    }
    if (menus.count() == 0) {
        finalise();
        return 1;
    }
    const int32_t result = menus.get(current)->update();
    if (result == 1) {
        current += 1;
        if (current >= menus.count()) {
            finalise();
            return 1;
        }
    } else if (result == 2 && current > 0) {
        // The earlier menu still holds the target it decided on. Without dropping it, that menu
        // would go on in its target selection instead of showing its abilities. At the first
        // member there is nobody to go back to, and a cancel changes nothing.
        current -= 1;
        menus.get(current)->dropTarget();
    }
    return 0;
}

void Battle::Command::finalise()
{
    for (List<CommandMenu>::Iterator i(menus); !i.atEnd(); i.next()) {
        CommandMenu& menu = *i.current();
        const Database::Ability* ability = menu.selectedAbility();
        // A menu without an ability or a target reserves nothing, and its unit goes without an
        // action from here.
        if (!ability || !menu.target) {
            continue;
        }
        int32_t side = 0;
        int32_t row = 0;
        int32_t column = 0;
        menu.target->targetCell(side, row, column);
        menu.unit->reserve(menu.current, *ability, side, row, column);
    }
    // Situation 1 is the counterpart of 2: the enemies choose nothing in this turn.
    if (battle->situation != 1) {
        battle->decideEnemies();
    }
    // Runs after both sides have reserved. Only a unit's first reservation counts, and it is
    // recognised by the ability's full name, so that name must stay equal to the constant.
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        const ReservedAction* first = i.current()->reserved.first();
        if (first && first->ability && std::strcmp(first->ability->fullName.text(), kEscapeCommand) == 0) {
            battle->escape();
        }
    }
    battle->phases.add(new Battle::Cast(*battle));
    battle->poseUnits();
    BattleCamera::reset();
    // Lowered only after the reservations are made, so the choices of this turn still saw the old
    // value, unlike recoilTurns, which drops before them.
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        if (unit->chargeTurns != 0) {
            unit->chargeTurns -= 1;
        }
    }
}

Battle::Cast::Cast(Battle& owner) : battle(&owner), leadIn(0), dimPending(false)
{
    // nextActor returns null while this is set, so a request left from an earlier turn would end
    // the new one before anyone acts.
    battle->turnEndRequested = false;
}

Battle::Cast::~Cast() = default;

int32_t Battle::Cast::update()
{
    // The two lists decide the stage: casts play until their list is empty, then the actions write
    // their results, and only with both empty is the next actor drawn.
    if (casts.count() > 0) {
        updateCasts();
        return 0;
    }
    if (actions.count() > 0) {
        applyActions();
        return 0;
    }
    return startNextActor() ? 0 : 1;
}

void Battle::Cast::updateCasts()
{
    if (leadIn > 0) {
        casts.first()->leadIn();
        leadIn -= 1;
        return;
    }
    // The first module that reports 0 holds the whole batch, and those after it are not stepped in
    // that frame.
    for (List<BattleEffects::Cast>::Iterator i(casts); !i.atEnd(); i.next()) {
        if (i.current()->stepStartModule() == 0) {
            return;
        }
    }
    for (List<BattleEffects::Cast>::Iterator i(casts); !i.atEnd(); i.next()) {
        if (!i.current()->isSoundReady()) {
            return;
        }
    }
    if (dimPending) {
        battle->dimScene();
        dimPending = false;
    }
    // The lowest state decides for the batch. With states 2 and 1 the scene is lit again but the
    // casts stay; with 2 and 2 they are finished. A 0 stops the loop, so later casts do not
    // advance until the earlier ones let them.
    int32_t smallest = 2;
    for (List<BattleEffects::Cast>::Iterator i(casts); !i.atEnd(); i.next()) {
        const int32_t state = i.current()->update();
        smallest = std::min(smallest, state);
        if (state == 0) {
            break;
        }
    }
    if (smallest > 0) {
        battle->lightScene();
    }
    if (smallest == 2) {
        // The pictures of this batch outlive its last frame until the next
        // batch has ended.
        battle->finishedCasts.clear();
        // Moves the casts over without deleting them. The emptied list is what lets the next
        // update reach applyActions.
        while (casts.count() > 0) {
            battle->finishedCasts.add(casts.takeAt(0));
        }
    }
}

void Battle::Cast::applyActions()
{
    // All results are written before anyone is removed, and the events are queued while the fallen
    // are still among the units.
    for (List<BattleAction>::Iterator i(actions); !i.atEnd(); i.next()) {
        i.current()->applyResults();
    }
    actions.clear();
    battle->startEvents();
    battle->removeFallen();
}

bool Battle::Cast::startNextActor()
{
    battle->refreshUnits();
    battle->poseUnits();
    // The turn order is drawn even when a turn end is pending, so that the
    // fight's later draws do not depend on when a script asked for it.
    Unit* actor = battle->nextActor();
    if (!actor) {
        battle->pushTurnEnd();
        return false;
    }
    BattleAction* main = battle->takeAction(*actor);
    if (!main) {
        // Nobody was left in reach: the next actor is chosen next frame.
        return true;
    }
    // The main action goes in first, so it gets index 0 and its cast comes before those of the
    // answers.
    actions.add(main);
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        if (i.current()->isAlive()) {
            i.current()->collectAutomatics(actions);
        }
    }
    std::vector<const Database::Ability*> pursuits;
    actor->collectPursuits(pursuits, main->attack.factors);
    for (const Database::Ability* ability : pursuits) {
        actions.add(new BattleAction(*actor, *ability, -2, main->side, main->x, main->y, ability->castName.text(),
                                     false, false));
    }
    // Done once the list is complete, so that automatic actions and pursuits are covered as well
    // as the main action.
    for (List<BattleAction>::Iterator i(actions); !i.atEnd(); i.next()) {
        i.current()->addDrain();
    }
    // Counts actions, not casts: if the second of three has no cast, the third still starts with
    // index 2.
    int32_t index = 0;
    for (List<BattleAction>::Iterator i(actions); !i.atEnd(); i.next(), ++index) {
        if (BattleEffects::Cast* cast = BattleEffects::createCast(*i.current())) {
            casts.add(cast);
            cast->createStartModule(index);
        }
    }
    leadIn = kLeadIn;
    dimPending = true;
    return true;
}

int32_t Battle::TurnEnd::update()
{
    // Reached after the pause pushed below. Units felled by state damage are dealt with here,
    // before the recovery step can touch them.
    if (settle) {
        battle->removeFallen();
        battle->startEvents();
        battle->refreshUnits();
        settle = false;
        return 0;
    }
    BattleCamera::reset();
    // State damage first, then recovery.
    if (damageStep || regenStep) {
        const bool damage = damageStep;
        (damage ? damageStep : regenStep) = false;
        // When no unit was touched there is no pause, and the next call goes on to the following
        // step.
        if (touchUnits(damage)) {
            battle->pushWait(kTurnEndPause);
            settle = true;
        }
        return 0;
    }
    if (refreshStep) {
        for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
            i.current()->endTurn();
        }
        battle->fieldEffect = 0;
        // The situation is cleared here, so a first strike or an ambush costs the other side one
        // turn of choices only.
        battle->situation = 0;
        battle->turn += 1;
        refreshStep = false;
        return 0;
    }
    return 1;
}

bool Battle::TurnEnd::touchUnits(bool damage)
{
    bool touched = false;
    Tarvik::Math::Vector3 low(0.0f);
    Tarvik::Math::Vector3 high(0.0f);
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        const int32_t amount = damage ? unit->poisonDamage() : unit->autoRecovery();
        if (amount == 0) {
            continue;
        }
        unit->addDamageMessage(amount, damage ? Palette::kWhite : Palette::kHeal, false, 0.0f);
        unit->hp += damage ? -amount : amount;
        const Tarvik::Math::Vector3 at = unit->position();
        // The first touched unit sets both corners; starting from zero would pull the origin into
        // the box. The camera aims at the middle of the box, not the average: x values 100, 120
        // and 300 give 200.
        if (!touched) {
            low = at;
            high = at;
        } else {
            low.set(std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z));
            high.set(std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z));
        }
        touched = true;
    }
    if (touched) {
        if (Picture::Manager* manager = Picture::Manager::instance()) {
            Tarvik::Math::Vector3 centre = low;
            centre += high;
            centre *= 0.5f;
            manager->camera().target.setTarget(centre);
        }
    }
    return touched;
}
