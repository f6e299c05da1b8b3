#pragma once

#include "script/Script.h"

// The commands that pace a script over frames or end the game in progress.

// Waits until its n-th execution: the script goes on n - 1 frames after the
// frame that reached it (0 and 1 do not wait). The count starts again every
// time the wait is over, so the command waits in full each time it is met.
class Script::Sleep : public Script::Command {
public:
    explicit Sleep(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    int32_t mFrames = 0;
    int32_t mCounter = 0;
};

// Asks the sequence to go back to the title screen and waits there: the
// sequence deletes the play state, with this script, at its next update.
class Script::Reset : public Script::Command {
public:
    explicit Reset(const Nml::Element&) {}
    int32_t execute(ScriptHost::PlayState& state) override;
};
