#include "script/TimingCommands.h"

#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"


Script::Sleep::Sleep(const Nml::Element& element)
{
    mFrames = ScriptLoad::requiredInt(element, "value");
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
