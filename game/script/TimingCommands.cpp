#include "script/TimingCommands.h"

#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

namespace {

// A cut-scene's pause, of a minute at the game's 60 frames a second at the
// most: a longer one holds the player at a still screen, which no scene
// wants.
constexpr int32_t kLongestWait = 60 * 60;

constexpr Nml::NumberDeclaration kSleepNumbers[] = {
    {"value", 0, 0, kLongestWait, 0, "frames a script waits, a minute at most"},
};
const CommandNumbers kSleepTable("sleep", kSleepNumbers);

} // namespace

Script::Sleep::Sleep(const Nml::Element& element)
{
    if (ScriptLoad::requiredText(element, "value")) {
        mFrames = ScriptLoad::declaredInt(element, kSleepTable.at("value"));
    }
}

int32_t Script::Sleep::execute(ScriptHost::PlayState&)
{
    if (++mCounter < mFrames) {
        return kWait;
    }
    mCounter = 0;
    return kNext;
}

int32_t Script::Reset::execute(ScriptHost::PlayState&)
{
    if (ScriptHost::Sequence* sequence = ScriptHost::sequence()) {
        sequence->requestTitle();
    }
    return kWait;
}
