/*
 * Builds a fight and steps it frame by frame. update() goes down a fixed ladder of pre-phases,
 * messages, defeat animations, ending, queued scripts and phases, and the first rung with work
 * takes the frame. A finished phase calls startEvents(), which refills the script queue, so
 * scripts get their turn between one phase and the next; with no phase left, a Command is added.
 * Before the fight starts, the encounter script and the files it runs are searched for an "over"
 * command. The lookups over the units serve actions and scripts alike.
 */
#include "battle/Battle.h"

#include "battle/BattleCamera.h"
#include "battle/BattleEffects.h"
#include "battle/BattleEndings.h"
#include "battle/BattleEvent.h"
#include "battle/BattlePhases.h"
#include "database/Database.h"
#include "database/UnitPicture.h"
#include "database/values/SaturatedSum.h"
#include "database/variables/VariableStore.h"
#include "flow/play/Party.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "member/FormationGrid.h"
#include "picture/manager/DrawQueue.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

Battle::Battle(PlayState* state)
    : playState(state), pool(kPoolSize), defeats(*this), flashColor(0.0f, 0.0f, 0.0f, 0.0f), flashFrames(0), frame(0),
      turnEndRequested(false), turn(0), fieldEffect(0), situation(0), escapeAllowed(true)
{
    // A fresh smooth value takes its first target at once: the scene starts
    // dark and lights up.
    brightness.setTarget(0.0f);
    brightness.setTarget(1.0f);
    bgm.assign("通常戦闘");
}

Battle::Battle(PlayState* state, const char* sceneName, const BattleEvents& held, int32_t opening) : Battle(state)
{
    defeats.load();
    commandEvents = held;
    if (Array2D<BattleEvent>* entries = commandEvents.get()) {
        // The events vector does not own its entries; commandEvents has to keep them alive for as
        // long as the fight may queue their blocks.
        for (int32_t i = 0; i < entries->count(); ++i) {
            events.push_back(entries->element(i));
        }
    }
    // A script that could end no fight would leave the player in an
    // endless one: the data is refused when a fight loads it.
    Nml::Document document;
    // The order matters: the document has a root worth searching only after loadFile() has
    // succeeded.
    if (playState && script.loadFile(kEncounterScript, playState->scriptHost(), &document) &&
        !canEndAFight(document.root(), kEncounterScript)) {
        Tarvik::dataRefused(__FILE__, __LINE__,
                                (std::string("Battle : ") + kEncounterScript +
                                 " has no \"over\" command: no fight could end")
                                    .c_str());
    }
    situation = opening;
    // The first conditions are evaluated here while the units list is still empty.
    startEvents();

    if (playState) {
        const Party& party = playState->party();
        for (int32_t i = 0; i < Party::kSlotCount; ++i) {
            const Party::Slot& slot = party.slot(i);
            if (!slot.member) {
                continue;
            }
            Unit* unit = new Unit(slot.member, this);
            // The party's pictures are first shown when the fight begins,
            // after the field's encounter: read their documents meanwhile.
            if (const Database::UnitPicture* picture = unit->unitPicture()) {
                picture->prefetch();
            }
            // Attacked from behind, the party stands with its rows mirrored: row 0 goes to x 2,
            // row 1 stays, row 2 goes to x 0.
            unit->x = situation == 3 ? 2 - slot.row : slot.row;
            unit->y = slot.column;
            units.add(unit);
        }
    }
    // Initialize runs before the scripts queued above, since update() serves pre-phases first;
    // Start has to wait until those scripts are done.
    prePhases.add(new Initialize(*this));
    phases.add(new Start(*this));

    // Outside a field site, or on a site without encounters, there is no
    // scene to take: the fight stands in an empty one.
    const char* name = sceneName;
    // A null and an empty name are treated alike, and the site's own name may be either, hence the
    // second test below.
    if ((!name || !*name) && playState && playState->site()) {
        name = playState->site()->encounterScene();
    }
    if (!name || !*name) {
        gDebugStream << "Battle : no scene is named for this fight; it stands in an empty one" << Tarvik::endl;
    } else {
        const std::string path = std::string(kSceneFolder) + name + ".txt";
        // A missing file would stop the file layer: the fight goes on in an
        // empty scene instead.
        if (Tarvik::FileIO::Manager::isCreated() && !Tarvik::FileIO::Manager::exists(path.c_str())) {
            gDebugStream << "Battle : the scene " << path << " does not exist; the fight stands in an empty one"
                         << Tarvik::endl;
        } else {
            scene.load(path.c_str());
        }
    }

    if (playState) {
        int32_t& battles = playState->variables().integer("battleCount");
        // Stops at the largest integer instead of wrapping to a negative count.
        battles = saturatedSum(battles, 1);
    }
    brightness.setTarget(0.0f);
    brightness.setTarget(1.0f);
    frame = 0;
}

namespace {

// The files that "run" commands name, each taken once however often it is
// named: a file running itself, or files running one another, are walked
// once each, and a chain of any length is followed to its end.
struct RunFiles {
    std::set<std::string> seen;
    std::vector<std::string> waiting;

    void add(const char* path)
    {
        // Only a first insertion queues the path. If A runs B and C and B runs A again, waiting
        // holds just B and C, as A was marked seen at the start.
        if (seen.insert(path).second) {
            waiting.push_back(path);
        }
    }
};

// Walks the element tree depth first and stops at the first "over", however deeply nested. Files
// named by "run" are merely collected, for canEndAFight() to open later, which keeps the recursion
// within one document.
bool holdsOver(const Nml::Element& element, RunFiles& files)
{
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        if (child.name() == "over" || holdsOver(child, files)) {
            return true;
        }
        // The path is the name of the first attribute, not its value; a "run" without attributes
        // is passed over.
        if (const Nml::Attribute* file = child.name() == "run" ? child.attribute(0) : nullptr) {
            files.add(file->nameText());
        }
    }
    return false;
}

} // namespace

bool Battle::canEndAFight(const char* path)
{
    Nml::Document document;
    document.load(path);
    return canEndAFight(document.root(), path);
}

bool Battle::canEndAFight(const Nml::Element& root, const char* path)
{
    RunFiles files;
    // Without a path the starting document cannot be marked as seen, so a "run" leading back to it
    // reads it once more.
    if (path) {
        files.seen.insert(path);
    }
    if (holdsOver(root, files)) {
        return true;
    }
    // Goes by index because holdsOver() may append to waiting during the loop. That can also move
    // the strings, so the file pointer must not be used after the call.
    for (size_t next = 0; next < files.waiting.size(); ++next) {
        const char* file = files.waiting[next].c_str();
        // A missing file would stop the file layer here; the script only
        // stops when it reaches the "run".
        if (Tarvik::FileIO::Manager::isCreated() && !Tarvik::FileIO::Manager::exists(file)) {
            continue;
        }
        Nml::Document run;
        run.load(file);
        if (holdsOver(run.root(), files)) {
            return true;
        }
    }
    return false;
}

Battle::~Battle()
{
    // Members are destroyed in reverse order of declaration, so without this the pool and
    // enemyMembers would go before the units that use them.
    units.clear();
    ending.reset();
    if (const Database* database = Database::instance()) {
        // Comes last, once the units showing these pictures are gone.
        database->releaseUnitPictures();
    }
}

int32_t Battle::update()
{
    frame += 1;
    draw();
    brightness.step();
    pool.update(0);

    if (Phase* phase = prePhases.first()) {
        // A pre-phase takes the whole frame even when it finishes in it; the next rung is reached
        // in a later frame at the earliest.
        if (phase->update() != 0) {
            prePhases.remove(phase);
        }
        return 0;
    }
    if (updateMessages()) {
        return 0;
    }
    // Here 0 means that animations are still playing, the reverse of the phases, where 0 also
    // holds the frame but nonzero ends the phase.
    if (defeats.update() == 0) {
        return 0;
    }
    // Ranks above the queued scripts and phases: once an ending is set, neither gets another step.
    if (ending.isSet()) {
        return ending->update() != 0 ? 1 : 0;
    }
    if (!running.empty()) {
        if (playState && running.front()->runEvent(playState->scriptHost()) != Script::kRunning) {
            running.erase(running.begin());
        } else if (!playState) {
            // Without a play state there is no script host to run the blocks, so they are dropped
            // and the phases can go on.
            running.clear();
        }
        return 0;
    }
    if (Phase* phase = phases.first()) {
        if (phase->update() != 0) {
            phases.remove(phase);
            startEvents();
        }
        return 0;
    }
    phases.add(new Command(*this));
    return 0;
}

// Drawing also moves things on: units, notices and the flash each advance one frame here, so a
// second call in the same frame would run them at double speed.
void Battle::draw()
{
    Picture::DrawState state;
    const float b = brightness.value();
    state.surface.ambient = Tarvik::Math::Vector3(b, b, b);
    scene.draw(state, static_cast<float>(frame));
    drawFlash();
    pool.draw();
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        i.current()->update();
    }
    if (anyUnitWithState302()) {
        Picture::Manager& manager = *Picture::Manager::instance();
        // What is still queued has to be drawn before the overlay to be covered by it. Notices
        // come afterwards and stay out of the negative.
        manager.queues().flushAll();
        manager.drawNegativeOverlay();
    }
    updateNotices();
}

void Battle::startEvents()
{
    if (!running.empty()) {
        return;
    }
    bool oneShotQueued = false;
    for (BattleEvent*& event : events) {
        // After one one-shot is queued, later one-shots are not even evaluated in this check. With
        // one-shot A, persistent P and one-shot B all holding, the first check queues A, P and the
        // script, the next P, B and the script.
        if (!event || (!event->persistent && oneShotQueued)) {
            continue;
        }
        if (event->condition.evaluate() == 0) {
            continue;
        }
        running.push_back(&event->block);
        if (!event->persistent) {
            // Clears the slot in the vector through the reference; the block queued above stays
            // valid because the event itself is not deleted.
            event = nullptr;
            oneShotQueued = true;
        }
    }
    // Goes last, so the encounter script sees what the events have done.
    running.push_back(&script);
}

void Battle::aimCameraAt(const char* name)
{
    if (Unit* unit = findUnit(name)) {
        unit->aimCamera();
    }
}

int32_t Battle::energyCost() const
{
    // The division drops the remainder: hp 103 and ep 2 give 2 * (20 + 80) = 200. The sum is made
    // in 64 bits and clamped on return.
    const int64_t energy = 2 * (int64_t(cost.hp) / 5 + int64_t(cost.ep) * 40);
    return static_cast<int32_t>(std::clamp<int64_t>(energy, INT32_MIN, INT32_MAX));
}

void Battle::pushWait(int32_t frames)
{
    prePhases.add(new Wait(frames));
}

void Battle::pushTurnEnd()
{
    // Appended, so phases already queued finish before the turn ends.
    phases.add(new TurnEnd(*this));
}

int32_t Battle::unitHp(const Unit& unit) const
{
    return unit.hp;
}

float Battle::unitHpRatio(const Unit& unit) const
{
    return unit.hpRatio();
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

// The grid's one reader of the battle, here so that the grid itself stands
// with the member, below the menus that show it.
FormationGrid FormationGrid::build(const Battle& battle, int32_t side)
{
    FormationGrid grid;
    for (List<Unit>::Iterator i(battle.units); !i.atEnd(); i.next()) {
        const Unit& unit = *i.current();
        // Fallen units leave their cell free in the grid, unlike in unitAt(), which still finds
        // them.
        if (unit.side == side && unit.isAlive() && isInside(unit.x, unit.y)) {
            grid.occupy(unit.x, unit.y);
        }
    }
    // Has to follow the loop, as it works on the complete set of occupied cells.
    grid.compute();
    return grid;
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
    // Alpha comes first: half-transparent white.
    flashColor.set(0.5f, 1.0f, 1.0f, 1.0f);
    flashFrames = 4;
}
