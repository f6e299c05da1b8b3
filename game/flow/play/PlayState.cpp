/*
 * Builds, runs, saves and judges a game in progress. A new game, a new loop and a load each work
 * under a BuildingView and drop the old modes before a site is set up, either by the start script
 * and enterSite or from the saved field. After that, update drives one mode a frame and deletes it
 * when it reports its end. Saves are judged by static checks that need no play state, and load
 * repeats those checks before it changes any counter, party or bag. The remaining methods derive
 * levels, energy and tool counts from the variables, the bag and the party.
 */
#include "flow/play/PlayState.h"

#include "database/BattlePictures.h"
#include "database/MapPictures.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/SymbolTable.h"
#include "database/Tool.h"
#include "database/values/SaturatedSum.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "interface/gui/Gui.h"
#include "interface/music/BGM.h"
#include "picture/draw/DrawState.h"
#include "picture/manager/Light.h"
#include "picture/manager/Manager.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"
#include "script/Script.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

PlayModes::FieldSiteMaker gFieldSiteMaker = nullptr;
PlayModes::FieldSaveCheck gFieldSaveCheck = nullptr;

// "prefix" + text, in a string of its own.
void joined(String& out, const char* prefix, const char* text)
{
    // Room for both parts in bytes plus the closing null: "onSale." with a name of 5 bytes asks
    // for 7 + 5 + 1 = 13.
    out.reset(static_cast<int32_t>(std::strlen(prefix) + std::strlen(text) + 1));
    out.assign(prefix);
    out.append(text);
}

// A mode pointer takes a new object and deletes the one it held.
template <class Mode> void replace(Mode*& slot, Mode* object)
{
    // Null is fine on either side, which is how clear empties a slot. The object passed in must
    // not be the one already held, since that one is deleted here.
    delete slot;
    slot = object;
}

} // namespace

namespace PlayModes {

void setFieldSiteMaker(FieldSiteMaker maker)
{
    gFieldSiteMaker = maker;
}

FieldSiteMaker fieldSiteMaker()
{
    return gFieldSiteMaker;
}

void setFieldSaveCheck(FieldSaveCheck check)
{
    gFieldSaveCheck = check;
}

} // namespace PlayModes

// The scene and the talk window draw through the picture manager; without
// one (a game run by a tool) there is nothing to draw on.
void PlayState::ScriptScene::draw(int32_t time)
{
    if (Picture::Manager::instance()) {
        mScene.draw(Picture::DrawState(), static_cast<float>(time));
    }
}

void PlayState::ScriptTalk::draw()
{
    if (Picture::Manager::instance()) {
        mTalk.draw();
    }
}

// The adapters refer to the play state's own scene, talk window and party, while the battle and
// the site are fetched at each call, so replacing a mode needs no change here.
PlayState::ScriptView::ScriptView(::PlayState& state)
    : mState(state), mScene(state.mSceneSet), mTalk(state.mTalkWindow), mParty(state.mParty)
{
}

// The sequence in force is remembered before this view takes its place, and the destructor puts it
// back. Views therefore nest: a load of a cleared story calls newLoop, whose view has the load's
// view as its outer one. They must end in reverse order, as locals do.
PlayState::BuildingView::BuildingView(::PlayState& state) : mState(state), mOuter(ScriptHost::sequence())
{
    ScriptHost::setSequence(this);
}

PlayState::BuildingView::~BuildingView()
{
    ScriptHost::setSequence(mOuter);
}

// Without an outer sequence the request is dropped.
void PlayState::BuildingView::requestTitle()
{
    if (mOuter) {
        mOuter->requestTitle();
    }
}

PlayState::PlayState() : mGains(*this), mEnergyMeter(*this), mScriptView(*this)
{
    clear();
    newGame();
}

PlayState::PlayState(const Nml::Element& saved)
    : mGains(*this), mEnergyMeter(*this), mScriptView(*this), mLoadProblem(kProblemCapacity)
{
    clear();
    mLoaded = load(saved, mLoadProblem);
}

// The modes are plain pointers, so they are deleted here by hand, while the variables, party and
// bag they may use still exist.
PlayState::~PlayState()
{
    clear();
}

void PlayState::setBattle(PlayModes::Battle* battle)
{
    replace(mBattle, battle);
}

void PlayState::setCampMenu(PlayModes::CampMenu* menu)
{
    replace(mCampMenu, menu);
}

void PlayState::setSite(PlayModes::FieldSite* site)
{
    replace(mSite, site);
}

void PlayState::setDestination(PlayModes::DestinationChoice* destination)
{
    replace(mDestination, destination);
}

// Leaves the variables, party, bag, log and waiting messages alone; newLoop empties the first four
// itself.
void PlayState::clear()
{
    setBattle(nullptr);
    setSite(nullptr);
    setCampMenu(nullptr);
    setDestination(nullptr);
    mPlayTime.set(0);
}

// The inner block ends the start script's life before the site is looked up and made. Without a
// registered maker the start script still runs, but no site is set and a missing one is not
// reported.
void PlayState::startAt(const char* siteName)
{
    {
        Script start;
        start.loadFile(kStartScriptPath, mScriptView);
        start.runEvent(mScriptView);
    }
    const Database::Site* site = Database::instance()->sites().find(siteName);
    if (!PlayModes::fieldSiteMaker()) {
        return;
    }
    // Without its site the new game would never arrive anywhere.
    if (!site) {
        // The code below dereferences site, so it relies on this call not returning.
        Tarvik::dataRefused(__FILE__, __LINE__,
                                (std::string("PlayState : a new game starts at the site \"") + siteName +
                                 "\", which " + Database::SiteTable::kPath + " lacks")
                                    .c_str());
    }
    // The play state holds the site before entering it, so the site's start script already finds
    // it through fieldSite().
    setSite(PlayModes::fieldSiteMaker()(*this));
    mSite->enterSite(*site);
}

void PlayState::newGame()
{
    BuildingView building(*this);
    clear();
    mVariables.loadDeclarations();
    startAt(kFirstSite);
}

void PlayState::newLoop()
{
    BuildingView building(*this);
    mParty.reset();
    mBag.clear();
    mLog.clear();
    mPlayTime.set(0);
    clear();
    mVariables.reset();
    // Raised after the reset, which would otherwise act on the new number, and before startAt, so
    // the opening's scripts read the loop they are in.
    int32_t& loop = mVariables.integer("loop");
    loop = saturatedSum(loop, 1);
    startAt(kLoopSite);
}

bool PlayState::load(const Nml::Element& from, String& problem)
{
    BuildingView building(*this);
    clear();
    // What the save dialog lists as damaged loads nowhere, the field's
    // numbers included where this program runs no field.
    std::string damaged;
    if (!checkSaved(from, damaged)) {
        problem.assign(damaged.c_str());
        return false;
    }
    if (!hasItsField(from)) {
        problem.assign("a save of a game with field sites has no field");
        return false;
    }
    // The site is checked before anything is read, so that no saved text
    // reaches the field unless it names a site the game has.
    const Nml::Element* field = from.findChild("field");
    // A field without a "site" attribute passes this test and is left to the field's own load.
    const Nml::Attribute* siteName = field ? field->findAttribute("site") : nullptr;
    if (siteName && !Database::instance()->sites().find(siteName->value(0))) {
        problem.assign("a save names no site of the game");
        return false;
    }
    Nml::NumberCheck check;
    readCounters(from, check, *this);
    if (!check.passed()) {
        problem.assign(check.problem().c_str());
        return false;
    }
    const Nml::Element* party = from.findChild("party");
    const Nml::Element* bag = from.findChild("bag");
    if (!party || !bag) {
        problem.assign(party ? "no bag" : "no party");
        return false;
    }
    // The bag is not read once the party is refused. A refused bag leaves the new party in place.
    if (!mParty.load(*party, problem) || !mBag.load(*bag, problem)) {
        return false;
    }
    if (const Nml::Element* log = from.findChild("log")) {
        mLog.load(*log);
    }
    // Even a cleared story needs a valid party and bag to get this far, although newLoop then
    // empties both along with the log.
    if (mVariables.integerValue("clear") != 0) {
        newLoop();
        return true;
    }
    // Where no maker is registered, the field is left unread and the load still succeeds without a
    // site.
    if (field && PlayModes::fieldSiteMaker()) {
        setSite(PlayModes::fieldSiteMaker()(*this));
        if (!mSite->load(*field, problem)) {
            return false;
        }
        mSite->resume();
    }
    return true;
}

// A save without a play time keeps the 0 that clear set, and one without "flag" starts from the
// declared variables.
void PlayState::readCounters(const Nml::Element& saved, Nml::NumberCheck& check, PlayState& into)
{
    check.setPlace("system");
    const Nml::Element* system = saved.findChild("system");
    if (const Nml::Attribute* count = system ? system->findAttribute("count") : nullptr) {
        into.mPlayTime.read(*count, check);
    }
    check.setPlace("flag.integer");
    if (const Nml::Element* flag = saved.findChild("flag")) {
        into.mVariables.read(*flag, check);
    } else {
        into.mVariables.loadDeclarations();
    }
}

// One check runs through all sections, and setPlace before each lets the problem name where it
// arose. The play time is read into a throwaway object, so nothing is changed. Absent sections are
// skipped; load itself insists on the party and the bag.
bool PlayState::checkSaved(const Nml::Element& saved, std::string& problem)
{
    Nml::NumberCheck check;
    check.setPlace("system");
    const Nml::Element* system = saved.findChild("system");
    if (const Nml::Attribute* count = system ? system->findAttribute("count") : nullptr) {
        PlayTime shown;
        shown.read(*count, check);
    }
    check.setPlace("flag.integer");
    if (const Nml::Element* flag = saved.findChild("flag")) {
        VariableStore::checkIntegers(*flag, check);
    }
    if (const Nml::Element* party = saved.findChild("party")) {
        check.setPlace("party");
        Party::checkSaved(*party, check);
    }
    if (const Nml::Element* bag = saved.findChild("bag")) {
        check.setPlace("bag");
        Bag::checkCounts(*bag, check);
    }
    const Nml::Element* field = saved.findChild("field");
    if (field && gFieldSaveCheck) {
        check.setPlace("field");
        gFieldSaveCheck(*field, check);
    }
    problem = check.problem();
    return check.passed();
}

// Both callers have put the save through checkSaved already, so only the value of "clear" matters
// here. A missing "flag" or "integer" counts as a story not cleared.
bool PlayState::hasItsField(const Nml::Element& saved)
{
    if (!PlayModes::fieldSiteMaker() || saved.findChild("field")) {
        return true;
    }
    const Nml::Element* flag = saved.findChild("flag");
    const Nml::Element* integers = flag ? flag->findChild("integer") : nullptr;
    Nml::NumberCheck check;
    return integers && check.readInt(*integers, "clear", 0) != 0;
}

bool PlayState::isPlayable(const Nml::Element& saved)
{
    std::string problem;
    if (!checkSaved(saved, problem)) {
        gDebugStream << "PlayState : the save is damaged: " << problem.c_str() << Tarvik::endl;
        return false;
    }
    return hasItsField(saved);
}

// The party and bag elements are written even when empty, because load refuses a save lacking
// either; a missing log it accepts.
void PlayState::save(Nml::Element& into) const
{
    mPlayTime.write(*into.addChild("system"), "count");
    mVariables.write(*into.addChild("flag"));
    mLog.save(*into.addChild("log"));
    mParty.save(*into.addChild("party"));
    mBag.save(*into.addChild("bag"));
    // A battle or a script can run without a site; then there is no field.
    if (mSite) {
        mSite->save(*into.addChild("field"));
    }
}

void PlayState::resetLights()
{
    // The roles' own setups, not fresh lights: those would leave the key
    // light at intensity 1 and the point light lit.
    if (Picture::Manager* manager = Picture::Manager::instance()) {
        const Picture::Camera& camera = manager->camera();
        manager->light(0).setKeyLight();
        manager->light(1).setUnderLight();
        manager->light(2).resetPointLight();
        // Computed from the camera as it stands before this frame's mode runs.
        manager->light(3).setBackLight(camera.eye(), camera.lookAt());
    }
}

// The site goes first, so it no longer exists when the symbols and map pictures are released.
void PlayState::deleteSite()
{
    setSite(nullptr);
    const Database* database = Database::instance();
    database->symbols().release();
    database->mapPictures().release();
}

// The else chain makes a new mode wait: one that takes over this frame first runs in the next. A
// site under a battle or the camp menu is kept but not updated.
int32_t PlayState::update()
{
    resetLights();
    mPlayTime.tick();
    if (mBattle) {
        if (mBattle->update() != 0) {
            // The battle is deleted before its pictures are released below.
            setBattle(nullptr);
            if (mSite) {
                mSite->resume();
            }
            Database::instance()->battlePictures().release();
        }
    } else if (mCampMenu) {
        if (Picture::Manager::instance()) {
            Gui::drawWall();
        }
        if (mCampMenu->update() != 0) {
            setCampMenu(nullptr);
        }
    } else if (mDestination) {
        // Any site present when the choice runs is deleted, so the choice must set the new one in
        // the same update that reports its end; set a frame earlier, it would be lost here.
        if (mSite) {
            deleteSite();
        }
        if (mDestination->update() != 0) {
            setDestination(nullptr);
        }
    } else if (mSite) {
        if (mSite->update() != 0) {
            setSite(nullptr);
        }
    }
    return 0;
}

float PlayState::progressRatio() const
{
    return static_cast<float>(mVariables.integerValue("progress")) / 100.0f;
}

// Progress 0 gives 1000, 50 gives 5500 and 100 gives 10000; -12 would give -80 and is held at 1.
int32_t PlayState::maxEnergy() const
{
    // In 64 bits and held at 1 and up, whatever set the progress: the energy
    // box divides by it.
    const int64_t maximum = int64_t(mVariables.integerValue("progress")) * 90 + 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(maximum, 1, INT32_MAX));
}

float PlayState::levelRatio() const
{
    const Database::Site* site = mSite ? mSite->siteRecord() : nullptr;
    if (site) {
        String name;
        joined(name, site->name.text(), ".固定");
        // A switch separate from the level itself, so a fixed level of 0 still counts. With the
        // switch on and a level of 40, the result is 0.4 whatever the progress.
        if (mVariables.integerValue(name.text()) != 0) {
            joined(name, site->name.text(), ".レベル");
            return static_cast<float>(mVariables.integerValue(name.text())) / 100.0f;
        }
    }
    return progressRatio();
}

// The fraction is cut off: ratio 0.5 gives 57.5 and so level 57.
int32_t PlayState::encounterLevel() const
{
    // Held in the int range before the cast, whatever the level variables hold.
    return static_cast<int32_t>(std::clamp(levelRatio() * 85.0f + 15.0f, -1.0e9f, 1.0e9f));
}

// Counts tools worn in the active slots only; totalToolCount also includes those worn by roster
// members outside them.
int32_t PlayState::toolCount(const Database::Tool* tool) const
{
    return mBag.count(tool) + mParty.equippedCount(tool);
}

int32_t PlayState::totalToolCount(const Database::Tool* tool) const
{
    return mBag.count(tool) + mParty.rosterEquippedCount(tool);
}

void PlayState::expendTool(const Database::Tool* tool)
{
    if (!mBag.remove(tool)) {
        mParty.unequip(tool);
    }
}

void PlayState::playBgm(const char* name)
{
    if (BGM* bgm = BGM::instance()) {
        bgm->play(name);
    }
    // The name is stored even when there is no BGM object to play it.
    if (!mBattle) {
        mVariables.setString("BGM", name);
    }
}

// Two variables per material, keyed by its full name: "materials." counts the pieces and "onSale."
// marks it as stocked. Once marked, later pieces are neither counted nor drawn for, so the notice
// does not repeat.
void PlayState::addMaterial(const Database::Tool* tool)
{
    String name;
    joined(name, "onSale.", tool->fullName.text());
    if (mVariables.integerValue(name.text()) != 0) {
        return;
    }
    String materials;
    joined(materials, "materials.", tool->fullName.text());
    int32_t& gathered = mVariables.integer(materials.text());
    gathered = saturatedSum(gathered, 1);
    const int32_t m = gathered;
    // The count already includes this piece, so the first one enters as 1.
    const float chance = GameMath::saturation(static_cast<float>(m), 1.0f, 20.0f);
    if (GameRandom::instance()->getFloat(1.0f) < chance) {
        mVariables.integer(name.text()) = 1;
        showMessage(kNewStockText);
    }
}
