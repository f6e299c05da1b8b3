#include "StoryPlayer.h"
#include "PlainPlayer.h"

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/AbilityList.h"
#include "battle/CommandMenu.h"
#include "member/Member.h"
#include "battle/TargetSelection.h"
#include "battle/Unit.h"
#include "database/Site.h"
#include "field/site/FieldPlayer.h"
#include "field/site/FieldSite.h"
#include "flow/destination/DestinationChoice.h"
#include "interface/menu/Widget.h"
#include "terrain/MapBuildQueue.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "database/Ability.h"
#include "foundation/configuration/Buttons.h"
#include "interface/menu/MenuWindow.h"
#include "interface/talk/FaceManager.h"
#include "picture/container/Texture.h"
#include "picture/manager/Manager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

constexpr int kWaitLimit = 600;
constexpr int kFightLimit = 12000;
constexpr int kRoamLimit = 3000;
// Five minutes of the game's frames.
constexpr int kExploreLimit = 18000;
// A plain refusal gives a cell up at once, a bump after its second try.
constexpr int kGivenUp = 2;

const std::map<std::string, int32_t> kButtons = {
    {"up", Buttons::kUp},         {"right", Buttons::kRight},   {"down", Buttons::kDown}, {"left", Buttons::kLeft},
    {"decide", Buttons::kDecide}, {"cancel", Buttons::kCancel}, {"camp", Buttons::kSkip},
    {"title", Buttons::kReturnToTitle}, {"previous", Buttons::kPagePrevious}, {"next", Buttons::kPageNext},
};

PlayState* playState()
{
    Sequence* sequence = Sequence::instance();
    return sequence ? sequence->runningPlayState() : nullptr;
}

FieldSite* fieldSite(PlayState& state)
{
    return dynamic_cast<FieldSite*>(state.site());
}

// No line shown or queued, and the faces done lighting up or dimming: the
// scripts wait for that before they run.
bool talkIsIdle(TalkWindow& talk)
{
    if (talk.box().isAwaiting() || talk.pendingCount() > 0) {
        return false;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const TalkWindow::FaceSlot& face = talk.faceSlot(side);
        if (talk.facesShown() && face.face() && face.progress() != face.target()) {
            return false;
        }
    }
    return true;
}

// The field runs with nothing of its own going on: no script, no map
// change or encounter under way, no line or notice shown, and the party
// standing still.
bool fieldIsFree()
{
    PlayState* state = playState();
    if (!state || state->battle() || state->campMenu() || state->destination()) {
        return false;
    }
    FieldSite* site = fieldSite(*state);
    if (!site || site->startScript() || site->encounterTransition() || site->transition().isPending()) {
        return false;
    }
    if ((site->mapScript() && site->mapScript()->cursor() >= 0) || site->commonScript().cursor() >= 0) {
        return false;
    }
    if (state->messageCount() > 0 || !talkIsIdle(state->talkWindow())) {
        return false;
    }
    const FieldSymbol* player = site->player();
    return player && !player->motion().isMoving() && !player->hasCommands();
}

bool fightIsComing()
{
    PlayState* state = playState();
    if (!state) {
        return false;
    }
    if (state->battle()) {
        return true;
    }
    FieldSite* site = fieldSite(*state);
    return site && site->encounterTransition();
}

// The fight's result once its ending is decided (1 won, 0 fled or broken
// off, -1 lost); `otherwise` while it is not.
int32_t decidedResult(int32_t otherwise)
{
    PlayState* state = playState();
    Battle* fight = state ? dynamic_cast<Battle*>(state->battle()) : nullptr;
    if (!fight || !fight->ending.isSet()) {
        return otherwise;
    }
    return state->variables().integerValue("battleResult");
}

// The encounter roll's count of steps, which it empties when it starts a
// fight; -1 off a game.
int32_t encounterSteps()
{
    PlayState* state = playState();
    return state ? state->variables().integerValue("encounter") : -1;
}

bool lineWaits(bool whole)
{
    PlayState* state = playState();
    if (!state) {
        return false;
    }
    TalkWindow::TextBox& box = state->talkWindow().box();
    return box.isVisible() && box.isAwaiting() && (!whole || box.typed() >= TalkWindow::kWhole);
}

bool noticeWaits()
{
    PlayState* state = playState();
    return state && state->messageCount() > 0;
}

// A member's command menu, with the fight's opening and scripts over.
bool commandMenuIsUp()
{
    PlayState* state = playState();
    Battle* fight = state ? dynamic_cast<Battle*>(state->battle()) : nullptr;
    if (!fight || fight->prePhases.count() > 0 || !fight->running.empty()) {
        return false;
    }
    const auto* command = dynamic_cast<Battle::Command*>(fight->phases.first());
    return command && command->leadIn == 0 && command->menus.count() > 0;
}

using PlainPlayer::heals;
using PlainPlayer::kWeaponSlots;

// The command a plain player gives the member (the fight line in the
// header): the list and the ability in it; no ability for ＳＰ回復.
struct Choice {
    int32_t list = CommandMenu::kBasicList;
    const Database::Ability* ability = nullptr;
};

Choice chooseCommand(Battle& fight, const Unit& unit)
{
    Choice heal;
    Choice attack;
    bool healShort = false;
    Member::Abilities abilities;
    for (int32_t slot = 0; slot < kWeaponSlots; ++slot) {
        if (!unit.weaponInSlot(slot)) {
            continue;
        }
        unit.member->slotAbilities(abilities, slot);
        for (const Database::Ability* ability : abilities) {
            const bool healing = ability && heals(*ability);
            if (!ability || (!healing && ability->type != Database::Ability::kAttackType)) {
                continue;
            }
            if (!unit.canUse(*ability)) {
                healShort = healShort || (healing && !unit.canPay(*ability));
                continue;
            }
            Choice& first = healing ? heal : attack;
            if (!first.ability) {
                first = {slot, ability};
            }
        }
    }
    const bool hurt = PlainPlayer::anyHurt(fight, 0);
    if (hurt && heal.ability) {
        return heal;
    }
    // Nobody needs the heal it cannot pay for: a quiet turn to catch its
    // breath.
    if (attack.ability && (hurt || !healShort)) {
        return attack;
    }
    return Choice();
}

// The button for the member whose command menu is up, one press at a time:
// to the list, down to the ability, x; then, aiming a heal, down to the
// most hurt member, x.
int32_t commandButton(Battle& fight, CommandMenu& menu)
{
    if (TargetSelection* target = menu.target) {
        const Database::Ability* ability = menu.selectedAbility();
        if (!ability || !heals(*ability)) {
            return Buttons::kDecide;
        }
        const Unit* most = nullptr;
        for (const Unit* candidate : target->candidates()) {
            if (candidate->side == 0 && candidate->isAlive() &&
                (!most || candidate->hpRatio() < most->hpRatio())) {
                most = candidate;
            }
        }
        return !most || target->targetUnit() == most ? Buttons::kDecide : Buttons::kDown;
    }
    const Choice choice = chooseCommand(fight, *menu.unit);
    if (menu.current != choice.list) {
        // The basic list is left of the first weapon's.
        return choice.list == CommandMenu::kBasicList ? Buttons::kLeft : Buttons::kRight;
    }
    const Database::Ability* selected = menu.selectedAbility();
    if (choice.ability ? selected != choice.ability : !selected || !selected->fullName.equals(AbilityList::kSpRecovery)) {
        return Buttons::kDown;
    }
    return Buttons::kDecide;
}

bool titleIsUp()
{
    Sequence* sequence = Sequence::instance();
    return sequence && sequence->title() && !sequence->runningPlayState();
}

bool arrived(Picture::Texture* texture)
{
    return !texture || texture->poll();
}

bool arrived(const SceneSet& scene)
{
    for (int32_t i = 0; i < scene.containerCount(); ++i) {
        const Picture::Container& container = scene.container(i);
        for (int32_t k = 0; k < container.batchCount(); ++k) {
            if (!arrived(container.batch(k)->texture)) {
                return false;
            }
        }
    }
    return true;
}

// The screen shows what it will keep showing while nothing is pressed: the
// fade is done, and the pictures loaded in the background are in (the
// field's ground and scenes, the faces), so a loaded machine takes the
// same picture as an idle one.
bool isSteady()
{
    if (const Picture::Manager* pictures = Picture::Manager::instance()) {
        if (pictures->fadeLevel() != pictures->fadeTarget()) {
            return false;
        }
    }
    PlayState* state = playState();
    if (!state) {
        return true;
    }
    FaceManager* faces = FaceManager::instance();
    for (int32_t side = 0; side < 2 && faces; ++side) {
        const Face* face = state->talkWindow().faceSlot(side).face();
        if (face && !arrived(faces->faceTexture(face))) {
            return false;
        }
    }
    if (Battle* fight = dynamic_cast<Battle*>(state->battle())) {
        for (List<Unit>::Iterator i(fight->units); !i.atEnd(); i.next()) {
            const Unit* unit = i.current();
            if (unit->side == 0 && faces && !arrived(faces->faceTexture(unit->member->face()))) {
                return false;
            }
        }
        return arrived(fight->scene);
    }
    FieldSite* site = fieldSite(*state);
    if (!site || state->destination()) {
        return true;
    }
    if (MapBuildQueue::instance() && MapBuildQueue::instance()->contains(&site->terrain())) {
        return false;
    }
    for (List<TerrainPiece>::Iterator i(site->terrain().pieces()); !i.atEnd(); i.next()) {
        if (!arrived(i.current()->batch->texture)) {
            return false;
        }
    }
    for (int32_t i = 0; i < site->mapScenes().count(); ++i) {
        if (!arrived(*site->mapScenes().element(i))) {
            return false;
        }
    }
    return arrived(site->scene());
}

} // namespace

StoryPlayer::StoryPlayer(GameDriver& driver, const std::string& path) : mDriver(driver), mPath(path)
{
    std::ifstream in(path);
    if (!in) {
        mFailure = path + ": cannot be read";
        return;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        Line line;
        line.number = number;
        line.text = text.substr(0, text.find("//"));
        std::istringstream words(line.text);
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        if (line.words.empty()) {
            continue;
        }
        const std::string& what = line.words[0];
        static const char* const kKnown[] = {"walk", "roam", "back", "read", "fight", "pass",
                                             "wait", "shot", "mark", "retry", "explore"};
        bool known = kButtons.count(what) > 0;
        for (const char* word : kKnown) {
            known = known || what == word;
        }
        if (!known && mFailure.empty()) {
            mFailure = path + ":" + std::to_string(number) + ": " + what + " is no action";
        }
        mLines.push_back(line);
    }
}

std::vector<std::string> StoryPlayer::shots() const
{
    std::vector<std::string> names;
    for (const Line& line : mLines) {
        if (line.words[0] == "shot" && line.words.size() > 1) {
            names.push_back(line.words[1]);
        }
    }
    return names;
}

void StoryPlayer::attach()
{
    mDriver.everyFrame([this](int frame) { this->frame(frame); });
}

void StoryPlayer::frame(int frame)
{
    const uint32_t inputs = MenuWindow::inputUpdates();
    mMenuTookInput = inputs != mMenuInputs;
    mMenuFrames = mMenuTookInput ? mMenuFrames + 1 : 0;
    mMenuInputs = inputs;
    mFreeFrames = fieldIsFree() ? mFreeFrames + 1 : 0;
    if (!mFailure.empty() || finished()) {
        return;
    }
    if (mInterlude || randomFightBroke(mLines[mLine], frame)) {
        const Line line = mLines[mLine];
        if (!fightOn(line, frame, true, kFightLimit)) {
            return;
        }
        mInterlude = false;
        // The line goes on where the fight broke in, its wait counted anew.
        mBegan = frame;
        if (mFightResult < 0) {
            tryAgain(line);
        }
        return;
    }
    while (!finished()) {
        const bool detour = mDetourLine < mDetour.size();
        const Line& line = detour ? mDetour[mDetourLine] : mLines[mLine];
        if (mBegan == 0) {
            mBegan = frame;
            mDone = 0;
        }
        if (!step(line, frame)) {
            return;
        }
        if (detour) {
            ++mDetourLine;
        } else {
            ++mLine;
        }
        mBegan = 0;
    }
    // A few frames more, so the last press and shot are seen.
    mDriver.setFrameLimit(frame + 3);
}

bool StoryPlayer::randomFightBroke(const Line& line, int frame)
{
    const bool coming = fightIsComing();
    const int32_t steps = encounterSteps();
    const bool began = coming && !mFightWasComing && mEncounterSteps > 0 && steps == 0;
    mFightWasComing = coming;
    mEncounterSteps = steps;
    // A roam looks for the fight, and its lines after it fight it.
    if (!began || line.words[0] == "roam") {
        return false;
    }
    mInterlude = true;
    ++mBrokenIn;
    mFightResult = 0;
    mFightBegan = frame;
    return true;
}

bool StoryPlayer::fightOn(const Line& line, int frame, bool plain, int limit)
{
    if (!fightIsComing()) {
        return true;
    }
    mFightResult = decidedResult(mFightResult);
    if (frame < mNextPress) {
        return false;
    }
    int32_t button = Buttons::kDecide;
    if (plain && commandMenuIsUp()) {
        Battle& fight = *dynamic_cast<Battle*>(playState()->battle());
        auto* command = dynamic_cast<Battle::Command*>(fight.phases.first());
        button = commandButton(fight, *command->menus.get(command->current));
    }
    press(button, frame);
    if (frame - mFightBegan > limit) {
        fail(line, "the fight not over within " + std::to_string(limit) + " frames");
    }
    return false;
}

void StoryPlayer::tryAgain(const Line& line)
{
    if (mRetrySlot < 0) {
        fail(line, "a fight was lost with no save to go back to");
        return;
    }
    if (mRetries >= kRetries) {
        fail(line, "a fight was lost " + std::to_string(mRetries + 1) + " times");
        return;
    }
    ++mRetries;
    // The game over's title, its ロード and the slot: the list opens on the
    // newest save, left pages up to the first slot and down steps to it.
    std::vector<std::string> texts = {"wait title", "decide", "wait menu", "decide", "wait menu", "left 3"};
    if (mRetrySlot > 0) {
        texts.push_back("down " + std::to_string(mRetrySlot));
    }
    texts.insert(texts.end(), {"decide", "wait field"});
    mDetour.clear();
    for (const std::string& text : texts) {
        Line detour;
        detour.number = line.number;
        detour.text = text + " (the retry's load after " + line.text + ")";
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            detour.words.push_back(word);
        }
        mDetour.push_back(detour);
    }
    mDetourLine = 0;
    mLine = mRetryLine;
    mBegan = 0;
    mFightWasComing = false;
}

bool StoryPlayer::step(const Line& line, int frame)
{
    const std::vector<std::string>& words = line.words;
    const std::string& what = words[0];
    const int waited = frame - mBegan;
    // What a press did shows from the second frame after it: the window it
    // closed took input in the first.
    if (frame < mNextPress) {
        return false;
    }
    // Two frames free in a row: a bump's talk begins in the frame after it.
    const bool free = mFreeFrames >= 2;

    auto count = [&](std::size_t word) { return words.size() > word ? std::stoi(words[word]) : 1; };
    auto timedOut = [&](int limit) {
        if (waited > limit) {
            fail(line, "not within " + std::to_string(limit) + " frames");
        }
        return false;
    };

    if (kButtons.count(what)) {
        press(kButtons.at(what), frame);
        return ++mDone >= count(1);
    }
    if (what == "walk") {
        if (words.size() < 2 || !kButtons.count(words[1])) {
            fail(line, "walk needs a direction");
            return false;
        }
        if (fightIsComing()) {
            fail(line, "a fight broke in");
            return false;
        }
        if (!free) {
            return timedOut(limitOf(line, 3, kWaitLimit));
        }
        press(kButtons.at(words[1]), frame);
        mBegan = frame;
        return ++mDone >= count(2);
    }
    if (what == "roam") {
        if (words.size() < 3 || !kButtons.count(words[1]) || !kButtons.count(words[2])) {
            fail(line, "roam needs two directions");
            return false;
        }
        if (fightIsComing()) {
            mRoamBack = kButtons.at(words[2]);
            return true;
        }
        // The first way from where the party stood when the line began,
        // the second back to it.
        PlayState* state = playState();
        const FieldSymbol* player = state && fieldSite(*state) ? fieldSite(*state)->player() : nullptr;
        if (free && player) {
            if (mDone == 0) {
                mRoamFrom = player->x() * 1000 + player->y();
            }
            const bool home = player->x() * 1000 + player->y() == mRoamFrom;
            press(kButtons.at(words[home ? 1 : 2]), frame);
            ++mDone;
        }
        return timedOut(limitOf(line, 3, kRoamLimit));
    }
    if (what == "back") {
        if (!free) {
            return timedOut(kWaitLimit);
        }
        PlayState* state = playState();
        const FieldSymbol* player = state && fieldSite(*state) ? fieldSite(*state)->player() : nullptr;
        if (player && mDone == 0 && player->x() * 1000 + player->y() != mRoamFrom) {
            press(mRoamBack, frame);
            ++mDone;
            return false;
        }
        return true;
    }
    if (what == "read") {
        if (noticeWaits() || lineWaits(false)) {
            press(Buttons::kDecide, frame);
            mBegan = frame;
            return false;
        }
        if (free || mMenuTookInput || commandMenuIsUp() || titleIsUp()) {
            return true;
        }
        return timedOut(limitOf(line, 1, kWaitLimit));
    }
    if (what == "fight" || what == "pass") {
        if (mDone == 0) {
            mDone = 1;
            mFightResult = 0;
            mFightBegan = mBegan;
        }
        if (!fightOn(line, frame, what == "fight", limitOf(line, 1, kFightLimit))) {
            return false;
        }
        if (mFightResult < 0 && mRetrySlot >= 0) {
            tryAgain(line);
            return false;
        }
        return true;
    }
    if (what == "explore") {
        return explore(line, frame);
    }
    if (what == "retry") {
        if (words.size() < 2 || (words[1] != "off" && !std::isdigit(static_cast<unsigned char>(words[1][0])))) {
            fail(line, "retry needs a slot or off");
            return false;
        }
        mRetrySlot = words[1] == "off" ? -1 : std::stoi(words[1]);
        mRetryLine = mLine + 1;
        return true;
    }
    if (what == "wait") {
        const std::string on = words.size() > 1 ? words[1] : "";
        if (!on.empty() && std::isdigit(static_cast<unsigned char>(on[0]))) {
            return waited >= std::stoi(on);
        }
        bool reached = false;
        if (on == "field") {
            reached = free;
        } else if (on == "talk") {
            reached = lineWaits(true);
        } else if (on == "battle") {
            reached = commandMenuIsUp() && mMenuTookInput;
        } else if (on == "menu") {
            // Two frames in a row: the frame after a press can still show
            // the input of the window that press closed, and a new window
            // takes input only after a few frames.
            reached = mMenuFrames >= 2;
        } else if (on == "title") {
            reached = titleIsUp();
        } else if (const auto condition = mConditions.find(on); condition != mConditions.end()) {
            reached = condition->second();
        } else {
            fail(line, "nothing to wait for named " + on);
            return false;
        }
        return reached || timedOut(limitOf(line, 2, kWaitLimit));
    }
    if (what == "shot" && !isSteady()) {
        return timedOut(kWaitLimit);
    }
    if (what == "shot" || what == "mark") {
        const std::string name = words.size() > 1 ? words[1] : "";
        auto hook = mHooks.find(name);
        if (what == "shot") {
            // The next frame is captured, with no press in it.
            mDriver.screenshot(frame + 1, name + ".bmp");
            mNextPress = std::max(mNextPress, frame + 1);
            if (hook != mHooks.end()) {
                mDriver.at(frame + 1, hook->second);
            }
        } else if (hook != mHooks.end()) {
            hook->second();
        }
        return true;
    }
    fail(line, "is no action");
    return false;
}

bool StoryPlayer::explore(const Line& line, int frame)
{
    if (line.words.size() < 2) {
        fail(line, "explore needs a map");
        return false;
    }
    if (mDone == 0) {
        mDone = 1;
        mExploreBegan = frame;
    }
    if (frame - mExploreBegan > limitOf(line, 2, kExploreLimit)) {
        std::string stood;
        for (const auto& [map, known] : mExplored) {
            stood += " " + map + " " + std::to_string(known.stood.size()) + ",";
        }
        stood.pop_back();
        fail(line, "not on " + line.words[1] + " within " + std::to_string(limitOf(line, 2, kExploreLimit)) +
                       " frames, having stood on so many cells of" + stood);
        return false;
    }
    PlayState* state = playState();
    if (!state) {
        return false;
    }
    // What is said is read, and what it names remembered.
    TalkWindow::TextBox& box = state->talkWindow().box();
    if (lineWaits(false)) {
        if (box.typed() >= TalkWindow::kWhole && box.text().text()) {
            mRead.push_back(box.text().text());
        }
        mStepAnswered = true;
        press(Buttons::kDecide, frame);
        return false;
    }
    if (noticeWaits()) {
        const MenuWindow& notice = state->message(0);
        for (int32_t i = 0; i < notice.widgetCount(); ++i) {
            if (const auto* text = dynamic_cast<const Widget::Text*>(notice.widget(i))) {
                mRead.push_back(text->text().text() ? text->text().text() : "");
            }
        }
        mStepAnswered = true;
        press(Buttons::kDecide, frame);
        return false;
    }
    FieldSite* field = fieldSite(*state);
    mStepLeft = mStepLeft || state->destination() || (field && field->transition().isPending());
    if (const auto* choice = dynamic_cast<const DestinationChoice*>(state->destination())) {
        if (choice->site() || mMenuFrames < 2) {
            return false;
        }
        const MenuWindow& menu = choice->menu();
        int32_t wanted = -1;
        for (auto read = mRead.rbegin(); read != mRead.rend() && wanted < 0; ++read) {
            for (int32_t i = 0; i < menu.widgetCount() && wanted < 0; ++i) {
                const auto* row = dynamic_cast<const Widget::Text*>(menu.widget(i));
                if (row && row->text().text() && read->find(row->text().text()) != std::string::npos) {
                    wanted = i;
                }
            }
        }
        for (int32_t i = 0; i < menu.widgetCount() && wanted < 0; ++i) {
            const auto* row = dynamic_cast<const Widget::Text*>(menu.widget(i));
            if (row && row->text().text() && mLeftSite == row->text().text()) {
                wanted = i;
            }
        }
        press(menu.cursor() == std::max(wanted, 0) ? Buttons::kDecide : Buttons::kDown, frame);
        return false;
    }
    FieldSite* site = field;
    if (mFreeFrames < 2 || !site || !site->player()) {
        return false;
    }
    if (site->siteRecord()) {
        mLeftSite = site->siteRecord()->print.text() ? site->siteRecord()->print.text() : "";
    }
    if (site->mapFile().text() && line.words[1] == site->mapFile().text()) {
        return true;
    }
    const int32_t button = exploringStep();
    if (button < 0) {
        fail(line, "nothing left to try on " + std::string(site->mapFile().text()));
        return false;
    }
    press(button, frame);
    return false;
}

int32_t StoryPlayer::exploringStep()
{
    FieldSite& site = *fieldSite(*playState());
    const FieldSymbol& player = *site.player();
    const std::string map = site.mapFile().text();
    Explored& known = mExplored[map];
    const int32_t width = site.terrain().width();
    const int32_t height = site.terrain().height();
    const int32_t here = player.y() * width + player.x();
    // East, north, west, south.
    static constexpr int32_t kWays[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // The step before: refused when the party still stands where it began;
    // else the party stood on the cell it stepped to, and when it now
    // stands elsewhere that cell is a way out, or down a well.
    if (mStepFrom >= 0) {
        const int32_t to = mStepFrom + kWays[mStepWay][1] * mStepWidth + kWays[mStepWay][0];
        if (mStepFrom == here && mStepMap == map && !mStepLeft) {
            known.refused[mStepFrom * 4 + mStepWay] += mStepBumps || mStepAnswered ? 1 : kGivenUp;
        } else if (to != here || mStepMap != map || mStepLeft) {
            Explored& left = mExplored[mStepMap];
            left.stood.insert(to);
            ++left.exits[to];
        }
    }
    mStepFrom = -1;
    known.stood.insert(here);
    // The cells the party has stood on, nearest first, each with the way of
    // the first step toward it; the nearest cell it has not stood on and
    // has not given up ends the search. Ways out are not walked through.
    std::vector<int32_t> firstWay(static_cast<std::size_t>(width * height), -1);
    std::vector<bool> seen(static_cast<std::size_t>(width * height), false);
    std::vector<int32_t> next = {here};
    seen[here] = true;
    int32_t way = -1;
    for (std::size_t k = 0; k < next.size() && way < 0; ++k) {
        const int32_t cell = next[k];
        if (cell != here && known.exits.count(cell)) {
            continue;
        }
        for (int32_t to = 0; to < 4 && way < 0; ++to) {
            const int32_t x = cell % width + kWays[to][0];
            const int32_t y = cell / width + kWays[to][1];
            const int32_t index = y * width + x;
            if (x < 0 || y < 0 || x >= width || y >= height || seen[index]) {
                continue;
            }
            const bool stood = known.stood.count(index) > 0;
            // A cell stood on stays open: whoever was in the way moves on.
            if (!stood && known.refused[cell * 4 + to] >= kGivenUp) {
                continue;
            }
            const int32_t first = cell == here ? to : firstWay[cell];
            if (!stood) {
                way = first;
            }
            seen[index] = true;
            firstWay[index] = first;
            next.push_back(index);
        }
    }
    // Nothing left here: the way out least taken, the nearest of those.
    int fewest = -1;
    for (const auto& [cell, uses] : known.exits) {
        if (way < 0 && cell != here && firstWay[cell] >= 0 && (fewest < 0 || uses < fewest)) {
            fewest = uses;
        }
    }
    for (std::size_t k = 0; k < next.size() && way < 0 && fewest >= 0; ++k) {
        const auto exit = known.exits.find(next[k]);
        if (exit != known.exits.end() && exit->second == fewest && next[k] != here) {
            way = firstWay[next[k]];
        }
    }
    if (way < 0) {
        return -1;
    }
    const FieldSymbol* in = site.symbolAt(player.x() + kWays[way][0], player.y() + kWays[way][1]);
    mStepMap = map;
    mStepWidth = width;
    mStepFrom = here;
    mStepWay = way;
    mStepBumps = in && in != &player;
    mStepAnswered = false;
    mStepLeft = false;
    for (int32_t button : {Buttons::kUp, Buttons::kRight, Buttons::kDown, Buttons::kLeft}) {
        int32_t dx = 0;
        int32_t dy = 0;
        FieldPlayer::stepOf(button, site.angle(), dx, dy);
        if (dx == kWays[way][0] && dy == kWays[way][1]) {
            return button;
        }
    }
    return -1;
}

void StoryPlayer::press(int32_t button, int frame)
{
    mDriver.press(button, frame + 1);
    // Let go in the frame after, so the next press is a new one.
    mNextPress = frame + 2;
    mFreeFrames = 0;
}

void StoryPlayer::fail(const Line& line, const std::string& why)
{
    std::string text = line.text;
    text.erase(text.find_last_not_of(" \t") + 1);
    text.erase(0, text.find_first_not_of(" \t"));
    mFailure = mPath.substr(mPath.find_last_of('/') + 1) + ":" + std::to_string(line.number) + ": " + text + ": " + why;
    // What the screen showed, for whoever reads the failure (the driver
    // keeps its folder with GAME_DRIVER_KEEP=1).
    mDriver.screenshot(mDriver.frames() + 1, "failure.bmp");
    mDriver.setFrameLimit(mDriver.frames() + 1);
    mLine = mLines.size();
}

int StoryPlayer::limitOf(const Line& line, std::size_t word, int otherwise) const
{
    if (line.words.size() > word && std::isdigit(static_cast<unsigned char>(line.words[word][0]))) {
        return std::stoi(line.words[word]);
    }
    return otherwise;
}
