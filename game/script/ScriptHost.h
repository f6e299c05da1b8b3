#pragma once

#include "database/Database.h"

#include <cstdint>

class VariableStore;
class FieldSymbol;
class PlayState;
class Member;
class Unit;

// The game in progress as the scripts and expressions reach it: the play
// state with its scene set, talk window, party, field site and battle, and
// the game sequence that holds the play state. Each interface names the
// operations its owner provides; the owner implements it (or an adapter over
// itself) and hands it over. Nothing here owns what it points to.
namespace ScriptHost {

class SceneSet {
public:
    virtual ~SceneSet() = default;
    // Draws the placed models and terrains at that time (a frame count).
    virtual void draw(int32_t time) = 0;
    // Removes every placed model, container and terrain.
    virtual void clear() = 0;
};

class TalkWindow {
public:
    virtual ~TalkWindow() = default;
    virtual void draw() = 0;
    // True when nothing is pending and the current line has been read.
    virtual bool update() = 0;
    // Removes both faces, the current line and every pending line.
    virtual void clear() = 0;
    // The name shown for the current line (never null).
    virtual const char* speakerName() const = 0;
};

class Party {
public:
    virtual ~Party() = default;
    // The member in one of the five member slots with that short name, or
    // null.
    virtual const Member* memberByName(const char* name) const = 0;
    // Filled member slots, 0 to 5.
    virtual int32_t memberCount() const = 0;
};

// What the expressions ask of the field's symbols and the previous frame's
// moves.
class FieldSite {
public:
    virtual ~FieldSite() = default;
    virtual bool isTouching(const char* mover, const char* other) const = 0;
    virtual const FieldSymbol* findSymbol(const char* name) const = 0;
    virtual bool isStandingOn(const char* name, int32_t cell) const = 0;
    virtual bool isStepping(const char* name, int32_t cell) const = 0;
};

class Battle {
public:
    virtual ~Battle() = default;
    virtual int32_t currentTurn() const = 0;
    // Units of that side (0 party, 1 enemies) whose HP is above 0.
    virtual int32_t livingUnitCount(int32_t side) const = 0;
    // Null when no unit bears the name.
    virtual const Unit* findUnit(const char* name) const = 0;
    virtual int32_t unitHp(const Unit& unit) const = 0;
    // HP over maximum HP.
    virtual float unitHpRatio(const Unit& unit) const = 0;
    // Nothing when no unit bears the name.
    virtual void aimCameraAt(const char* name) = 0;
};

class PlayState {
public:
    virtual ~PlayState() = default;
    virtual VariableStore& variables() = 0;
    virtual SceneSet& sceneSet() = 0;
    virtual TalkWindow& talkWindow() = 0;
    // Runs the message windows one frame; true once none is showing, no gain
    // is pending and the energy meter has stopped draining.
    virtual bool updateMessages() = 0;
    // The bag's count of the tool plus the copies equipped by the members
    // in the member slots; the total adds those of the whole roster.
    virtual int32_t toolCount(const Database::Tool& tool) const = 0;
    virtual int32_t totalToolCount(const Database::Tool& tool) const = 0;
    virtual const Party& party() const = 0;
    // Null while there is none.
    virtual const FieldSite* fieldSite() const = 0;
    virtual Battle* battle() = 0;
    // The game's play state behind this view, for the commands that the
    // layers above the scripts register and that act on what it owns; null
    // where the scripts run without one (their own tests).
    virtual ::PlayState* owner() { return nullptr; }
};

class Sequence {
public:
    virtual ~Sequence() = default;
    // Null while no game is in progress (the title).
    virtual PlayState* playState() = 0;
    // The frame counter, one per game sub-step.
    virtual int32_t count() const = 0;
    // Back to the title screen at the start of the next update.
    virtual void requestTitle() = 0;
};

// The sequence that the expressions read the game from; null (the default)
// while the game has none, and then every function that reads the game gives
// 0.
void setSequence(Sequence* sequence);
Sequence* sequence();
// The running play state, or null.
PlayState* playState();

} // namespace ScriptHost
