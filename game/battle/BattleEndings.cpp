/*
 * Plays out the end of a fight. over and escape put one ending object in place, and while it is
 * set further calls change nothing. Both write "battleResult" at that moment, before the ending
 * has played. The ending's update then returns 0 while it runs and 1 when its closing count is
 * full; GameOver keeps returning 0 and asks for the title instead. Win pays its rewards in its
 * first update, whereas Escape charges its cost in the constructor.
 */
#include "battle/BattleEndings.h"

#include "battle/BattleCamera.h"
#include "database/AbilityTable.h"
#include "database/values/SaturatedSum.h"
#include "database/values/SkillValues.h"
#include "database/values/StatusValues.h"
#include "database/values/TermTable.h"
#include "database/variables/VariableStore.h"
#include "flow/play/EnergyMeter.h"
#include "flow/play/GainList.h"
#include "flow/play/Party.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/gui/Palette.h"
#include "interface/music/BGM.h"
#include "picture/draw/DrawState.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "script/ScriptHost.h"

#include "Tarvik/Base/DebugStream.h"

#include <algorithm>
#include <string>

namespace {

// Counted in updates, and for Win and Escape only once the messages are through.
constexpr int32_t kFadeFrames = 60;
constexpr int32_t kResultFont = 1;
// A double, so that one member's share of 1000 is 20, not 19.
constexpr double kEscapeFractionPerMember = 0.02;

void setResult(PlayState* state, int32_t result)
{
    // A battle may have no play state; the result is then not recorded.
    if (state) {
        state->variables().integer("battleResult") = result;
    }
}

// Win, Break and Escape call this on every update of their closing count, GameOver once.
void fadeToBlack()
{
    if (Picture::Manager* manager = Picture::Manager::instance()) {
        manager->fadeTo(255);
    }
}

} // namespace

void Battle::over(int32_t result)
{
    // Refused before anything is touched, so poses, camera and notices stay as they are.
    if (ending.isSet() || result < -1 || result > 1) {
        return;
    }
    poseUnits();
    BattleCamera::reset();
    // The last action's label goes with the fight, before the spoils.
    sendNoticesOut();
    if (result == 1) {
        ending.reset(new Win(*this));
    } else if (result == 0) {
        ending.reset(new Break());
    } else {
        ending.reset(new GameOver());
    }
    setResult(playState, result);
}

void Battle::escape()
{
    if (ending.isSet()) {
        return;
    }
    sendNoticesOut();
    // Unlike over, this leaves the units' poses and the camera alone.
    ending.reset(new Escape(*this));
    // Scripts read an escape as 0, the same as a break.
    setResult(playState, 0);
}

Battle::Win::ResultWindow::ResultWindow(Unit& owner) : unit(&owner)
{
    window.setWorldAnchor(owner.topPoint());
}

Battle::Win::Win(Battle& owner) : battle(&owner), playState(owner.playState), count(0), rewarded(false)
{
}

int32_t Battle::Win::update()
{
    // Must come first: it fills the windows and messages that the steps below wait for.
    if (!rewarded) {
        payRewards();
    }
    // count stays 0 while windows and messages are up, so the music is requested on each of those
    // updates and no longer once the fade begins.
    if (count == 0) {
        if (BGM* bgm = BGM::instance()) {
            bgm->play(kMusic);
        }
    }
    if (ResultWindow* shown = windows.first()) {
        shown->unit->focusCamera();
        shown->window.draw(true, -1);
        if (Buttons::isRepeated(5, 4)) {
            // The next window moves to the front for the next update; shown must not be used after
            // this.
            windows.removeAt(0);
        }
        return 0;
    }
    if (playState && !playState->updateMessages()) {
        return 0;
    }
    count += 1;
    fadeToBlack();
    return count >= kFadeFrames ? 1 : 0;
}

MenuWindow& Battle::Win::addWindow(Unit& unit)
{
    windows.add(new ResultWindow(unit));
    return windows.last()->window;
}

void Battle::Win::payRewards()
{
    const Spoils& spoils = battle->spoils;
    const TermTable* terms = TermTable::instance();
    int32_t k = 0;
    for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        // Fallen members and the other side neither grow nor pose.
        if (!unit->isAlive() || unit->side != 0) {
            continue;
        }
        k += 1;
        unit->playMotion("win");
        if (unit->instance) {
            // The first living member starts its motion at 8 and the second at 16, so they do not
            // move in step.
            unit->instance->setTime(static_cast<float>(8 * k));
        }
        Member& member = *unit->member;
        Member::Abilities before;
        // Taken before grow, since the new abilities are found by comparing this list with the one
        // taken after it.
        member.learnableAbilities(before);
        StatusValues statusGains;
        SkillValues skillGains;
        member.grow(statusGains, skillGains, spoils.highest, spoils.techniquePoints, unit->usedFactors);
        for (int32_t s = 0; s < 8; ++s) {
            if (statusGains[s] != 0) {
                const std::string line = std::string(terms ? terms->statusName(s) : "") + "がアップ！";
                addWindow(*unit).addLine(line.c_str(), Palette::kWhite, kResultFont);
            }
        }
        for (int32_t s = 0; s < 4; ++s) {
            if (skillGains[s] == 0) {
                continue;
            }
            MenuWindow& window = addWindow(*unit);
            const std::string line = std::string(terms ? terms->skillName(s) : "") + "のレベルがアップ！";
            window.addLine(line.c_str(), Palette::kWhite, kResultFont);
            // Looked up after grow, with the skills as they stand now.
            if (const Database::Ability* learned = Database::instance()->abilities().learnedAt(s, member.skills)) {
                const std::string second = std::string(learned->fullName.text()) + "を使えるようになった！";
                window.addLine(second.c_str(), Palette::kWhite, kResultFont);
            }
        }
        Member::Abilities after;
        member.learnableAbilities(after);
        for (const Database::Ability* ability : after) {
            // With A and B before and A, B and C after, only C gets a window.
            if (std::find(before.begin(), before.end(), ability) != before.end()) {
                continue;
            }
            MenuWindow& window = addWindow(*unit);
            window.addLine(ability->castName.text(), Palette::kWhite, kResultFont);
            window.addLine("を使えるようになった！", Palette::kWhite, kResultFont);
        }
    }
    if (playState) {
        GainList& gains = playState->gains();
        gains.setCaption("戦利品");
        gains.addMoney(spoils.money);
        for (const Database::Tool* tool : spoils.drops) {
            gains.addItem(tool);
        }
        const std::string points = std::to_string(spoils.techniquePoints) + " 技術点";
        playState->showMessage(points.c_str());
        // The zero means no share per member on top of the cost, unlike an escape.
        playState->energyMeter().drain(battle->energyCost(), 0.0f);
        int32_t& wins = playState->variables().integer("winCount");
        // Stops at the integer's limit instead of overflowing.
        wins = saturatedSum(wins, 1);
    }
    // Without this the next update would grow the members and pay the spoils again.
    rewarded = true;
}

int32_t Battle::Break::update()
{
    count += 1;
    fadeToBlack();
    // There are no messages to wait for, so the 60th update returns 1.
    return count >= kFadeFrames ? 1 : 0;
}

Battle::Escape::Escape(Battle& owner) : playState(owner.playState), count(0)
{
    if (!playState) {
        return;
    }
    // Three members make 0.06, or 60 of 1000.
    const double fraction = kEscapeFractionPerMember * playState->party().memberCount();
    playState->energyMeter().drain(owner.energyCost(), fraction);
    int32_t& escapes = playState->variables().integer("escapeCount");
    escapes = saturatedSum(escapes, 1);
}

int32_t Battle::Escape::update()
{
    if (playState && !playState->updateMessages()) {
        return 0;
    }
    count += 1;
    fadeToBlack();
    return count >= kFadeFrames ? 1 : 0;
}

Battle::GameOver::GameOver() : count(0)
{
    picture.load(kPicturePath);
}

int32_t Battle::GameOver::update()
{
    if (BGM* bgm = BGM::instance()) {
        bgm->play("none");
    }
    if (Picture::Model* model = picture.model(0)) {
        model->draw(Picture::DrawState(), static_cast<float>(count));
    } else if (count == 0) {
        gDebugStream << "Battle : the game-over picture " << kPicturePath << " has no model" << Tarvik::endl;
    }
    // Reached on the 91st update, so the picture plays alone until then.
    if (count == 90) {
        if (Picture::Manager* manager = Picture::Manager::instance()) {
            manager->camera().fieldOfViewScale.setTarget(0.5f);
        }
        fadeToBlack();
    }
    // True from count 121 on. The request is repeated on every later update, because this ending
    // never reports itself done.
    if (count > 120) {
        if (ScriptHost::Sequence* sequence = ScriptHost::sequence()) {
            sequence->requestTitle();
        }
    }
    count += 1;
    return 0;
}
