#include "script/ScriptHost.h"

namespace {

ScriptHost::Sequence* gSequence = nullptr;

} // namespace

void ScriptHost::setSequence(Sequence* sequence)
{
    gSequence = sequence;
}

ScriptHost::Sequence* ScriptHost::sequence()
{
    return gSequence;
}

ScriptHost::PlayState* ScriptHost::playState()
{
    return gSequence ? gSequence->playState() : nullptr;
}
