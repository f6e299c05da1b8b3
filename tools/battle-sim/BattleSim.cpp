#include "BattleSim.h"
#include "PlainPlayer.h"
#include "SimGame.h"

#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/BattleEndings.h"
#include "battle/AbilityList.h"
#include "battle/BattlePhases.h"
#include "battle/CommandMenu.h"
#include "member/Member.h"
#include "battle/TargetSelection.h"
#include "battle/Unit.h"
#include "effect/Blade.h"
#include "effect/Cast.h"
#include "effect/ChargeSP.h"
#include "effect/Dummy.h"
#include "effect/Kick.h"
#include "effect/Laser.h"
#include "effect/Needle.h"
#include "field/site/FieldEncounter.h"
#include "flow/play/PlayState.h"
#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/EncounterTable.h"
#include "database/State.h"
#include "database/values/DataContext.h"
#include "database/values/TermTable.h"
#include "flow/play/Party.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include "Tarvik/Base/ShiftJis.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace BattleSim {

namespace {

using PlainPlayer::anyHurt;
using PlainPlayer::heals;
using PlainPlayer::kHurt;
using PlainPlayer::kWeaponSlots;

constexpr const char* kSpRecovery = "ＳＰ回復";
// Steps without a fight after which a table is taken to start none (a
// party that avoids encounters where they are too weak for it).
constexpr int32_t kStepLimit = 100000;

std::string utf8(const String& text)
{
    return Tarvik::cp932ToUtf8(text.text());
}

const Database::Ability* findAbility(const char* fullName)
{
    const Database::AbilityTable& table = Database::instance()->abilities();
    for (int32_t i = 0; i < table.count(); ++i) {
        if (table.at(i)->fullName.equals(fullName)) {
            return table.at(i);
        }
    }
    return nullptr;
}

// The command a plain player gives: a heal of the weapon slots' lists on
// the most hurt member of the side while one is below half its HP; ＳＰ回復
// on itself while none is and it lacks the SP for its heal; else the first
// usable attack on the first enemy it may be aimed at, as the command menu
// and its target list would offer them; else ＳＰ回復.
// False when not even that is in the data.
bool chooseCommand(Battle& battle, Unit& unit)
{
    Member::Abilities abilities;
    bool healShort = false;
    for (const bool healing : {true, false}) {
        for (int32_t slot = 0; slot < kWeaponSlots; ++slot) {
            if (!unit.weaponInSlot(slot)) {
                continue;
            }
            abilities.clear();
            unit.member->slotAbilities(abilities, slot);
            for (const Database::Ability* ability : abilities) {
                const bool attack = ability && ability->type == Database::Ability::kAttackType;
                if (!ability || !(healing ? heals(*ability) : attack)) {
                    continue;
                }
                if (!unit.canUse(*ability)) {
                    healShort = healShort || (healing && !unit.canPay(*ability));
                    continue;
                }
                TargetSelection targets(battle, unit, *ability);
                const Unit* chosen = nullptr;
                for (const Unit* candidate : targets.candidates()) {
                    if (!healing && candidate->side != unit.side) {
                        chosen = candidate;
                        break;
                    }
                    if (healing && candidate->side == unit.side && candidate->isAlive() &&
                        candidate->hpRatio() < kHurt && (!chosen || candidate->hpRatio() < chosen->hpRatio())) {
                        chosen = candidate;
                    }
                }
                if (chosen) {
                    unit.reserve(slot, *ability, chosen->side, chosen->x, chosen->y);
                    return true;
                }
            }
        }
        // Nobody needs the heal it cannot pay for: a quiet turn to catch
        // its breath.
        if (healing && healShort && !anyHurt(battle, unit.side)) {
            break;
        }
    }
    const Database::Ability* recovery = findAbility(kSpRecovery);
    if (!recovery) {
        return false;
    }
    unit.reserve(CommandMenu::kBasicList, *recovery, unit.side, unit.x, unit.y);
    return true;
}

// The command of a player who presses x on whatever the member's menu opens
// on, and x again on whatever its target list opens on: false, with the
// ability's name, when the menu opens on a command the member cannot use,
// on which x does nothing and the fight would wait for good.
bool pressDecide(Battle& battle, CommandMenu& menu, std::string& refused)
{
    Unit& unit = *menu.unit;
    // The menu's first frame moves on from a weapon slot left empty.
    while (!menu.list(menu.current)) {
        menu.current = (menu.current + 1) % CommandMenu::kLists;
    }
    AbilityList& list = *menu.list(menu.current);
    const Database::Ability* ability = list.selectedAbility();
    if (!ability || !unit.canUse(*ability)) {
        refused = ability ? utf8(ability->fullName) : "no ability";
        return false;
    }
    TargetSelection targets(battle, unit, *ability);
    if (targets.candidates().empty()) {
        refused = utf8(ability->fullName);
        return false;
    }
    const Unit* chosen = targets.candidates().front();
    unit.commandCursor = list.cursorId();
    unit.reserve(menu.current, *ability, chosen->side, chosen->x, chosen->y);
    return true;
}

// " [+NAME LEVEL]" per state.
std::string states(const std::vector<StateChange>& changes)
{
    std::string out;
    for (const StateChange& change : changes) {
        if (change.state) {
            out += " [+" + utf8(change.state->name) + " " + std::to_string(change.level) + "]";
        }
    }
    return out;
}

std::string amount(const ActionResult& result)
{
    switch (result.kind) {
    case ActionResult::kDamage:
        return std::to_string(result.amount);
    case ActionResult::kHeal:
        return std::string(1, '+').append(std::to_string(result.amount));
    default:
        return "miss";
    }
}

void printResults(const List<BattleAction>& actions, int32_t turn)
{
    for (List<BattleAction>::Iterator i(actions); !i.atEnd(); i.next()) {
        const BattleAction& action = *i.current();
        if (action.isDropped()) {
            continue;
        }
        const std::string head =
            "turn " + std::to_string(turn) + ": " + utf8(action.actor->member->name()) + " " + utf8(action.name) + " -> ";
        for (List<ActionResult>::Iterator r(action.results); !r.atEnd(); r.next()) {
            const ActionResult& result = *r.current();
            std::printf("%s%s: %s%s\n", head.c_str(), utf8(result.target->member->name()).c_str(),
                        amount(result).c_str(), states(result.stateChanges).c_str());
        }
        // The actor's own results: a drain's heal, then the recoil states.
        std::string self;
        for (List<ActionResult>::Iterator r(action.selfResults); !r.atEnd(); r.next()) {
            self.append(self.empty() ? "" : " ").append(amount(*r.current())).append(states(r.current()->stateChanges));
        }
        self += states(action.selfStates);
        if (!self.empty()) {
            std::printf("%s%s: %s\n", head.c_str(), utf8(action.actor->member->name()).c_str(),
                        self[0] == ' ' ? self.c_str() + 1 : self.c_str());
        }
    }
}

// The name of the cast's kind, as the factory chooses it by the ability's
// animation.
const char* castName(const BattleEffects::Cast& cast)
{
    if (dynamic_cast<const Effect::ChargeSP*>(&cast)) {
        return "ChargeSP";
    }
    if (dynamic_cast<const Effect::Kick*>(&cast)) {
        return "Kick";
    }
    if (dynamic_cast<const Effect::Blade*>(&cast)) {
        return "Blade";
    }
    if (dynamic_cast<const Effect::Needle*>(&cast)) {
        return "Needle";
    }
    if (dynamic_cast<const Effect::Laser*>(&cast)) {
        return "Laser";
    }
    return dynamic_cast<const Effect::Dummy*>(&cast) ? "Dummy" : "other";
}

// "casts:" and the kinds played, in the order first played.
void printCasts(const std::vector<std::string>& played)
{
    std::string line = "casts:";
    for (const std::string& name : played) {
        line += " " + name;
    }
    std::puts(line.c_str());
}

// Nothing ahead of the phases holds this frame: no pre-phase, battle
// message, defeat animation, ending or script.
bool phasesRun(const Battle& battle)
{
    return battle.prePhases.count() == 0 && battle.messages.count() == 0 && battle.defeats.normal.count() == 0 &&
           battle.defeats.boss.count() == 0 && !battle.ending.isSet() && battle.running.empty();
}

const char* resultName(int32_t battleResult, const Battle& battle)
{
    if (dynamic_cast<const Battle::Escape*>(battle.ending.get())) {
        return "escape";
    }
    switch (battleResult) {
    case 1:
        return "win";
    case 0:
        return "break";
    default:
        return "game over";
    }
}

} // namespace

namespace {

// Frames a settled ending may take: the result windows, the spoils, the
// energy drain and the fade.
constexpr int32_t kSettleFrameLimit = 20000;

// The battle in the play state run to its end; with settle, past it until
// the play state has let the battle go (not after a game over, which
// never does).
int32_t run(SimGame& game, Player player, std::string& problem, bool settle)
{
    PlayState& state = game.playState();
    Battle* battle = dynamic_cast<Battle*>(state.battle());
    if (!battle) {
        problem = "the battle element made no battle";
        return kDamaged;
    }

    std::vector<std::string> played;
    const List<BattleEffects::Cast> noCasts;
    int32_t turns = 0;
    int32_t framesInTurn = 0;
    const Battle::Command* counted = nullptr;
    bool pressed = false;
    while (!battle->ending.isSet()) {
        // A talk waits for the reader: x on every other frame, as a player
        // reads it (the first press shows the whole line, the next one ends
        // it).
        pressed = !pressed && state.talkWindow().box().isAwaiting();
        game.holdDecide(pressed);
        // The notices wait for the decide button; the tool reads them at once.
        while (state.messageCount() > 0) {
            state.closeMessage();
        }
        Battle::Phase* phase = battle->phases.first();
        if (Battle::Command* turn = dynamic_cast<Battle::Command*>(phase)) {
            if (turn != counted && turn->leadIn == Battle::Command::kLeadIn) {
                counted = turn;
                framesInTurn = 0;
                if (++turns > kTurnLimit) {
                    printCasts(played);
                    std::puts("result: unfinished");
                    return kUnfinished;
                }
            }
            // Each member the phase would ask takes its command now, so the
            // phase is left without a menu.
            for (List<CommandMenu>::Iterator i(turn->menus); !i.atEnd(); i.next()) {
                if (player == Player::kDecideOnly) {
                    std::string refused;
                    if (!pressDecide(*battle, *i.current(), refused)) {
                        printCasts(played);
                        std::printf("result: stuck, %s cannot use %s\n",
                                    utf8(i.current()->unit->member->name()).c_str(), refused.c_str());
                        return kUnfinished;
                    }
                } else if (!chooseCommand(*battle, *i.current()->unit)) {
                    problem = "the ability data has no ＳＰ回復";
                    return kDamaged;
                }
            }
            turn->menus.clear();
        } else if (phase) {
            counted = nullptr;
        }
        Battle::Cast* cast = dynamic_cast<Battle::Cast*>(phase);
        for (List<BattleEffects::Cast>::Iterator i(cast ? cast->casts : noCasts); !i.atEnd(); i.next()) {
            const std::string name = castName(*i.current());
            if (std::find(played.begin(), played.end(), name) == played.end()) {
                played.push_back(name);
            }
        }
        if (cast && phasesRun(*battle) && cast->casts.count() == 0 && cast->actions.count() > 0) {
            printResults(cast->actions, turns);
        }
        if (++framesInTurn > kFramesPerTurnLimit) {
            std::fprintf(stderr, "battle-sim: no turn began in %d frames\n", kFramesPerTurnLimit);
            printCasts(played);
            std::puts("result: unfinished");
            return kUnfinished;
        }
        game.update();
        if (state.battle() != battle) {
            problem = "the battle ended without an ending";
            return kDamaged;
        }
    }
    const int32_t battleResult = state.variables().integerValue("battleResult");
    printCasts(played);
    std::printf("result: %s, battleResult %d, turns %d\n", resultName(battleResult, *battle), battleResult, turns);
    if (!settle || dynamic_cast<const Battle::GameOver*>(battle->ending.get())) {
        return kEnded;
    }
    // The result windows close on x, pressed on every other frame.
    for (int32_t frame = 0; state.battle() == battle; ++frame) {
        if (frame == kSettleFrameLimit) {
            problem = "the ending did not close in " + std::to_string(kSettleFrameLimit) + " frames";
            return kDamaged;
        }
        pressed = !pressed;
        game.holdDecide(pressed);
        while (state.messageCount() > 0) {
            state.closeMessage();
        }
        game.update();
    }
    game.holdDecide(false);
    // What the party takes on: each member's experience and status.
    const Party& party = state.party();
    for (int32_t i = 0; i < party.memberCount(); ++i) {
        const Member& member = *party.slot(i).member;
        std::string line = "member: " + utf8(member.name()) + " experience " + std::to_string(member.experience);
        for (int32_t k = 0; k < TermTable::kStatusCount; ++k) {
            line.append(" ")
                .append(Tarvik::cp932ToUtf8(TermTable::instance()->statusName(k)))
                .append(" ")
                .append(std::to_string(member.status[k]));
        }
        std::puts(line.c_str());
    }
    return kEnded;
}

} // namespace

int32_t fight(SimGame& game, const Nml::Element& element, const char* source, Player player, std::string& problem)
{
    PlayState& state = game.playState();
    AutoPtr<Script::Command> command;
    {
        ScriptLoad::Collector reports;
        DataContext::set(source, -1);
        const ScriptLoad::DocumentScope scope(source);
        command.reset(Script::createCommand(element, state.scriptHost()));
        DataContext::clear();
        if (!reports.lines().empty()) {
            problem = Tarvik::cp932ToUtf8(reports.lines().front());
            return kDamaged;
        }
    }
    if (!command.isSet()) {
        problem = "the game makes no command of the battle element";
        return kDamaged;
    }
    command->execute(state.scriptHost());
    return run(game, player, problem, false);
}

int32_t fightEncounter(SimGame& game, const Nml::Element& element, const char* source, int32_t group,
                       Player player, std::string& problem, bool settle)
{
    EncounterTable table;
    // As the field reads its map's table: bad data is refused naming the
    // document.
    DataContext::set(source, -1);
    table.read(element);
    DataContext::clear();
    if (group < kAnyGroup || group >= table.groups.count()) {
        problem = "the encounter table has no group " + std::to_string(group);
        return kDamaged;
    }
    // Only the asked group can be drawn (any, by their weights, for
    // kAnyGroup); the field's roll walks on from the last fight until it
    // starts one, with the level bonus of the steps taken and the first
    // strike it rolls.
    for (int32_t k = 0; k < table.groups.count(); ++k) {
        if (group != kAnyGroup && k != group) {
            table.groups.element(k)->priority = 0.0f;
        }
    }
    PlayState& state = game.playState();
    for (int32_t step = 0; !state.battle(); ++step) {
        if (step == kStepLimit) {
            problem = "the encounter table starts no fight in " + std::to_string(kStepLimit) + " steps";
            return kDamaged;
        }
        FieldEncounter::roll(table, state);
    }
    return run(game, player, problem, settle);
}

} // namespace BattleSim
