#pragma once

#include "database/variables/VariableStore.h"
#include "flow/play/Bag.h"
#include "flow/play/EnergyMeter.h"
#include "flow/play/GainList.h"
#include "flow/play/Party.h"
#include "flow/play/PlayLog.h"
#include "flow/play/PlayModes.h"
#include "foundation/containers/List.h"
#include "foundation/save/PlayTime.h"
#include "foundation/text/String.h"
#include "interface/menu/MenuWindow.h"
#include "interface/talk/TalkWindow.h"
#include "picture/scene/SceneSet.h"
#include "script/ScriptHost.h"

#include <cstdint>
#include <string>

namespace Nml {
class Element;
class NumberCheck;
} // namespace Nml

// The game in progress: what a save holds (play time, variables, party, bag,
// log, the field) and the objects of the moment, with the one mode that runs
// each frame: a battle, else the camp menu, else the destination choice,
// else the field site. The sequence owns it; scripts reach it through
// scriptHost(). Main thread only.
class PlayState {
public:
    static constexpr const char* kStartScriptPath = "src/data/map/start.txt";
    static constexpr const char* kFirstSite = "クルメラ";
    static constexpr const char* kLoopSite = "オープニング";
    static constexpr int32_t kProblemCapacity = 256;
    static constexpr const char* kNewStockText = "新しい品物が流通するようになった！";

    // A new game; the database and "src/data/map/head.txt" must be there.
    PlayState();
    // From a save's root; isLoaded tells whether the save was taken.
    explicit PlayState(const Nml::Element& saved);
    ~PlayState();
    PlayState(const PlayState&) = delete;
    PlayState& operator=(const PlayState&) = delete;

    // One frame; always 0.
    int32_t update();

    // "system", "flag", "log", "party", "bag", then "field" when there is a
    // site.
    void save(Nml::Element& into) const;
    // A save is outside input: a site, character or tool the database lacks
    // refuses it, with the reason in problem (which holds kProblemCapacity
    // bytes), and false. What was read up to
    // there stays, so a refused state is for discarding.
    bool load(const Nml::Element& from, String& problem);
    bool isLoaded() const { return mLoaded; }
    // False for a save the load refuses before reading a name, with a log
    // line naming what it refused: a number outside the bound of what it
    // holds (checkSaved), or no field in a game with field sites, where it
    // would run nothing. A save of a cleared story needs no field: it starts
    // the next loop.
    static bool isPlayable(const Nml::Element& saved);
    // Every number of a save through one check, each within the bound of
    // what it holds, as the load reads it: the play time, the integers (the
    // money 0 and up), the party, the bag and, through the field layer's
    // check, the field. False with the first that fails, named by its place.
    static bool checkSaved(const Nml::Element& saved, std::string& problem);
    const String& loadProblem() const { return mLoadProblem; }

    // Deletes the battle, the site, the camp menu and the destination
    // choice; play time back to 0.
    void clear();
    void newGame();
    // The story was cleared: the next loop starts at the opening.
    void newLoop();

    float progressRatio() const;
    int32_t maxEnergy() const;
    // The current site's fixed level when it has one, else the progress.
    float levelRatio() const;
    // 15 at ratio 0, 100 at ratio 1.
    int32_t encounterLevel() const;
    int32_t toolCount(const Database::Tool* tool) const;
    int32_t totalToolCount(const Database::Tool* tool) const;
    // From the bag first, else off the first member slot wearing it.
    void expendTool(const Database::Tool* tool);
    // The field keeps the track in "BGM" unless a battle plays it.
    void playBgm(const char* name);
    // The shop stock lottery for one material of a defeated enemy.
    void addMaterial(const Database::Tool* tool);

    // A notice that must be read: a window of one row in the middle of the
    // screen, behind those already waiting; the caller may add rows.
    MenuWindow& showMessage(const char* text);
    // One frame of the messages (pending gains become a window first), else
    // of the energy meter: the first window is drawn and closed by button 5
    // (its press, then its repeat). True once nothing is left to show.
    bool updateMessages();
    int32_t messageCount() const { return mMessages.count(); }
    // The first window closes as button 5 closes it: a game driven by a
    // program (battle-sim) reads its notices without a player.
    void closeMessage();
    MenuWindow& message(int32_t i) const { return *mMessages.get(i); }
    GainList& gains() { return mGains; }
    EnergyMeter& energyMeter() { return mEnergyMeter; }

    // The status boxes of the camp menu and the shop, drawn this frame;
    // (x, y) is a box's top-left corner on the virtual screen.
    void drawEnergyBox(int32_t energy, int32_t x, int32_t y) const;
    // The box of a drain in progress, at (-160, 20).
    void drawDrainingEnergy(int32_t energy) const;
    // The current "energy", a negative value shown as 0.
    void drawEnergy(int32_t x, int32_t y) const;
    // Battles, wins and, from the second loop on, the loops cleared.
    void drawRecord(int32_t x, int32_t y) const;
    void drawMoney(int32_t x, int32_t y) const;

    PlayTime& playTime() { return mPlayTime; }
    const PlayTime& playTime() const { return mPlayTime; }
    VariableStore& variables() { return mVariables; }
    const VariableStore& variables() const { return mVariables; }
    Party& party() { return mParty; }
    const Party& party() const { return mParty; }
    Bag& bag() { return mBag; }
    const Bag& bag() const { return mBag; }
    PlayLog& log() { return mLog; }
    const PlayLog& log() const { return mLog; }
    TalkWindow& talkWindow() { return mTalkWindow; }
    SceneSet& sceneSet() { return mSceneSet; }

    // The modes, owned here; setting one deletes the one it replaces.
    PlayModes::Battle* battle() const { return mBattle; }
    PlayModes::CampMenu* campMenu() const { return mCampMenu; }
    PlayModes::FieldSite* site() const { return mSite; }
    PlayModes::DestinationChoice* destination() const { return mDestination; }
    void setBattle(PlayModes::Battle* battle);
    void setCampMenu(PlayModes::CampMenu* menu);
    void setSite(PlayModes::FieldSite* site);
    void setDestination(PlayModes::DestinationChoice* destination);

    // This play state as the scripts and expressions see it.
    ScriptHost::PlayState& scriptHost() { return mScriptView; }

private:
    // The play time and the variables of a save, through the check.
    static void readCounters(const Nml::Element& saved, Nml::NumberCheck& check, PlayState& into);
    // A game with field sites saves its field; a cleared story needs none.
    static bool hasItsField(const Nml::Element& saved);

    class ScriptScene : public ScriptHost::SceneSet {
    public:
        explicit ScriptScene(::SceneSet& scene) : mScene(scene) {}
        void draw(int32_t time) override;
        void clear() override { mScene.clear(); }

    private:
        ::SceneSet& mScene;
    };

    class ScriptTalk : public ScriptHost::TalkWindow {
    public:
        explicit ScriptTalk(::TalkWindow& talk) : mTalk(talk) {}
        void draw() override;
        bool update() override { return mTalk.update() != 0; }
        void clear() override { mTalk.clear(); }
        const char* speakerName() const override { return mTalk.currentSpeaker(); }

    private:
        ::TalkWindow& mTalk;
    };

    class ScriptParty : public ScriptHost::Party {
    public:
        explicit ScriptParty(const ::Party& party) : mParty(party) {}
        const Member* memberByName(const char* name) const override { return mParty.memberByName(name); }
        int32_t memberCount() const override { return mParty.memberCount(); }

    private:
        const ::Party& mParty;
    };

    class ScriptView : public ScriptHost::PlayState {
    public:
        explicit ScriptView(::PlayState& state);
        VariableStore& variables() override { return mState.mVariables; }
        ScriptHost::SceneSet& sceneSet() override { return mScene; }
        ScriptHost::TalkWindow& talkWindow() override { return mTalk; }
        bool updateMessages() override { return mState.updateMessages(); }
        int32_t toolCount(const Database::Tool& tool) const override { return mState.toolCount(&tool); }
        int32_t totalToolCount(const Database::Tool& tool) const override { return mState.totalToolCount(&tool); }
        const ScriptHost::Party& party() const override { return mParty; }
        const ScriptHost::FieldSite* fieldSite() const override { return mState.mSite; }
        ScriptHost::Battle* battle() override { return mState.mBattle; }
        ::PlayState* owner() override { return &mState; }

    private:
        ::PlayState& mState;
        ScriptScene mScene;
        ScriptTalk mTalk;
        ScriptParty mParty;
    };

    // From the first step of a new game, a new loop or a load until it is
    // done, the expressions read the play state being built, not whatever
    // the sequence runs (nothing, while it builds this one); the frame count
    // and the return to the title stay the sequence's.
    class BuildingView : public ScriptHost::Sequence {
    public:
        explicit BuildingView(::PlayState& state);
        ~BuildingView() override;
        BuildingView(const BuildingView&) = delete;
        BuildingView& operator=(const BuildingView&) = delete;
        ScriptHost::PlayState* playState() override { return &mState.mScriptView; }
        int32_t count() const override { return mOuter ? mOuter->count() : 0; }
        void requestTitle() override;

    private:
        ::PlayState& mState;
        ScriptHost::Sequence* mOuter;
    };

    // The start script through one step of the event runner, then the site
    // of that name.
    void startAt(const char* siteName);
    // The four lights back to their defaults, so nothing a mode lit last
    // frame stays.
    void resetLights();
    // Deletes the field site and lets its pictures go.
    void deleteSite();

    PlayTime mPlayTime;
    VariableStore mVariables;
    Party mParty;
    Bag mBag;
    PlayLog mLog;
    TalkWindow mTalkWindow;
    GainList mGains;
    EnergyMeter mEnergyMeter;
    List<MenuWindow> mMessages;
    SceneSet mSceneSet;
    PlayModes::Battle* mBattle = nullptr;
    PlayModes::CampMenu* mCampMenu = nullptr;
    PlayModes::FieldSite* mSite = nullptr;
    PlayModes::DestinationChoice* mDestination = nullptr;

    ScriptView mScriptView;
    bool mLoaded = true;
    String mLoadProblem;
};
