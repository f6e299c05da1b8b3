#pragma once

#include "foundation/containers/Array2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nml {
class Document;
class Element;
}
namespace ScriptHost {
class PlayState;
}

// A block of script commands, one per child element of the element it was
// loaded from, with the cursor of the command to run next. A script runs as a
// coroutine stepped once per frame: the runner executes commands back to back
// until one waits, yields the frame, ends the script or leaves the block, and
// the next frame resumes at the same command.
class Script {
public:
    class Command;
    // Made by the flow layer: the stage of a scene.
    class OpenScene;
    class FadeIn;
    class FadeOut;
    class ChangeBGM;
    class SceneAddContainer;
    class SceneAddModel;
    class SceneDestroyModel;
    // Made by the field layer: its site, camera, symbols and map.
    class ChangeScene;
    class FixSceneLevel;
    class SetAngle;
    class SetVerticalAngle;
    class FixAngle;
    class CreateSymbol;
    class DestroySymbol;
    class Move;
    class CreateContainer;
    class CreateDoor;
    class OpenSymbol;
    class ChangeSymbol;
    class AimSymbol;
    class RotateSymbol;
    class TargetSymbol;
    class ChangeMap;
    class End;
    class Break;
    class If;
    class Run;
    class Let;
    class Increase;
    class CreateInteger;
    class DestroyInteger;
    class FlagOn;
    class FlagOff;
    class Progress;
    // Party and item commands, made by the flow layer.
    class GetTool;
    class ExpendTool;
    class AddGhost;
    class RemoveGhost;
    class Charge;
    class Recover;
    // Menu commands, made by the menu layer.
    class RemoveGhostMenu;
    class Shop;
    class Intermission;
    class SaveDialog;
    class Sleep;
    class Reset;
    // Made by the flow layer.
    class Talk;
    class CloseTalk;
    class Confirm;
    class Dialog;
    class Message;
    class Log;
    // Made by the battle layer: the fight and its units.
    class Battle;
    class CreateEnemy;
    class CreateRace;
    class Over;
    class Metamorphose;
    class CareUnit;
    class SetState;
    class TurnEnd;
    class LastEscape;

    // The step codes of Command::execute.
    enum Step : int32_t {
        // Run the same command again next frame.
        kWait = 0,
        kNext = 1,
        // End the whole script.
        kEnd = 2,
        // Go on with the next command next frame.
        kNextAndYield = 3,
        // Leave the innermost block.
        kLeaveBlock = 4,
    };

    // What run and runEvent return.
    enum Result : int32_t {
        kRunning = 0,
        kFinished = 1,
        kEnded = 2,
    };

    // Empty; its owner loads it before running it.
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Deletes every command; the cursor goes back to -1.
    void clear();
    // One command per child of the element (null for a name that is no
    // command); returns the number of entries. The play state is handed to
    // the commands that load blocks of their own.
    int32_t load(const Nml::Element& element, ScriptHost::PlayState& state);
    // Loads the document at the path (waiting for it) and its root element;
    // false when the file could not be read (the block is then empty). The
    // document is read into `into` when one is given, for a caller that
    // looks at it as well.
    bool loadFile(const char* path, ScriptHost::PlayState& state, Nml::Document* into = nullptr);
    // The command for the element, or null when its name is no command.
    static Command* createCommand(const Nml::Element& element, ScriptHost::PlayState& state);

    // Makes the command of one keyword from its element, when a script loads.
    using CommandMaker = Command* (*)(const Nml::Element& element, ScriptHost::PlayState& state);
    // The commands that act on what a higher layer owns (the play state's
    // windows, the field, the battle) are made there: each layer registers
    // the makers of its keywords before the first script loads. The keyword
    // must be one of the language's; registering it again replaces the maker.
    static void registerCommand(const char* keyword, CommandMaker maker);
    // The keywords that have a maker now, in the factory's order.
    static std::vector<std::string> registeredKeywords();

    // The block runner, one call per frame: 0 still running, 1 finished
    // (past the last command, at a null entry, or left), 2 ended.
    int32_t run(ScriptHost::PlayState& state);
    // The event runner for a top-level script, one call per frame: waits for
    // the messages and the talk window, and starts and ends the script with
    // an empty scene set and talk window.
    int32_t runEvent(ScriptHost::PlayState& state);

    // -1 while not started, also after a run has finished.
    int32_t cursor() const { return mCursor; }
    int32_t commandCount() const { return mCommands.count(); }
    Command* command(int32_t index) const { return *mCommands.element(index); }
    // Puts a command of the caller's making (owned from now on) at an entry
    // of the loaded block, deleting the one there.
    void replaceCommand(int32_t index, Command* command);

private:
    Array2D<Command*> mCommands;
    int32_t mCursor;
};

// One script command; its element's name is its keyword.
class Script::Command {
public:
    virtual ~Command() = default;
    // One step with the play state of the game in progress; returns a Step.
    virtual int32_t execute(ScriptHost::PlayState& state) = 0;
};
