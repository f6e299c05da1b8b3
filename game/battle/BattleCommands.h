#pragma once

#include "battle/BattleEvent.h"
#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "script/Script.h"

#include <cstdint>
#include <optional>

class Battle;
class PlayState;
class Unit;
namespace FieldEncounter {
struct BattleStart;
}
namespace Nml {
class Element;
}

// The script commands that start a battle and steer it. "battle" builds the
// fight; the others act on the battle in progress, from its own scripts and
// the encounter script that every fight runs. Enemy types, races and states
// are looked up when the script loads, and a name the game lacks is reported
// there. Run while no battle is in progress, or naming a unit the battle
// does not hold, a command does nothing and logs it the first time.

namespace BattleCommands {

// Registers the makers of these commands with the scripts' command factory.
void registerAll();

// The field's battle starter for a random encounter: the battle in the
// table's scene with the situation rolled, handed to the field's encounter
// transition, playing the random battles' music, with the group's members
// and then its races (with followers, at the group's rank plus the bonus).
void startEncounter(PlayState& state, const FieldEncounter::BattleStart& start);

} // namespace BattleCommands

// The base of the commands below: the battle behind the scripts' play state,
// logged once per command when there is none.
class BattleCommand : public Script::Command {
protected:
    explicit BattleCommand(const char* keyword) : mKeyword(keyword) {}

    // Null, logged the first time, while no battle is in progress.
    ::Battle* battle(ScriptHost::PlayState& state);
    // The first unit of the battle bearing the name, or null, logged the
    // first time.
    Unit* namedUnit(ScriptHost::PlayState& state, const String& name);
    // A line of this command's, once.
    void logOnce(const char* problem, const char* name);

private:
    const char* mKeyword;
    bool mLogged = false;
};

// A fight with its scene, music, escape permission and opening situation,
// and the scripted events it runs: the start block first, one entry per
// "event" child, then the "script" block that runs at every check. The
// fights share the entries with the command, so a fight outlives the script
// that started it and a second fight from the same command starts with all
// of them again. On a field the fight begins after the
// encounter transition; without one at once. The script goes on after the
// fight, with its result in "battleResult".
class Script::Battle : public Script::Command {
public:
    Battle(const Nml::Element& element, ScriptHost::PlayState& state);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    BattleEvents mEvents;
    String mScene;
    String mBgm;
    bool mEscape;
    int32_t mSituation;
};

// An enemy of the type on the cell (row, column) or the nearest free one,
// with its nick name and defeat style; nothing once the battle is full.
class Script::CreateEnemy : public BattleCommand {
public:
    explicit CreateEnemy(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    const Database::Enemy* mEnemy;
    int32_t mRow;
    int32_t mColumn;
    String mNickName;
    float mGrade;
    int32_t mDestroyEffect;
};

// A group of the race; its leader gets the nick name and defeat style.
class Script::CreateRace : public BattleCommand {
public:
    explicit CreateRace(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    const Database::Race* mRace;
    float mRank;
    bool mChild;
    String mNickName;
    float mGrade;
    int32_t mDestroyEffect;
};

// The ending of the result (1 win, 0 break, -1 game over) unless the battle
// already has one.
class Script::Over : public BattleCommand {
public:
    explicit Over(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    // None for a result that ends nothing.
    std::optional<int32_t> mResult;
};

// The named unit becomes an enemy of the type.
class Script::Metamorphose : public BattleCommand {
public:
    explicit Metamorphose(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mName;
    const Database::Enemy* mEnemy;
    float mGrade;
};

// The named unit whole again: full HP and SP (clamped at once, so the
// status line never shows the reset's placeholder), no states, modifiers
// or reservations.
class Script::CareUnit : public BattleCommand {
public:
    explicit CareUnit(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mName;
};

// One effect of the state at the level on the named unit.
class Script::SetState : public BattleCommand {
public:
    explicit SetState(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    const Database::State* mState;
    String mName;
    int32_t mLevel;
};

// The turn ends once the action being played is over.
class Script::TurnEnd : public BattleCommand {
public:
    explicit TurnEnd(const Nml::Element&) : BattleCommand("turnEnd") {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// Every unit but the player character plays the escape animation, one
// after another, 16 frames apart, the first after 48.
class Script::LastEscape : public BattleCommand {
public:
    static constexpr const char* kPicturePath = "src/picture/event/脱出.txt";
    static constexpr const char* kPlayerCharacter = "ロウネ";

    explicit LastEscape(const Nml::Element&) : BattleCommand("lastEscape") {}
    int32_t execute(ScriptHost::PlayState& state) override;
};
