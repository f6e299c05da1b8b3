#include "flow/PlayState.h"
#include "flow/Sequence.h"
#include "foundation/save/SaveServices.h"
#include "interface/InterfaceServices.h"
#include "picture/scene/SceneServices.h"

// The game flow's answers to the layers below it: the sequence's frame
// counter, the clock of scenes and interface pictures, and the play state
// that saves are written from and read into.

namespace {

int32_t sequenceFrame()
{
    const Sequence* sequence = Sequence::instance();
    return sequence ? sequence->frameCounter() : 0;
}

} // namespace

int32_t InterfaceServices::sequenceCount()
{
    return sequenceFrame();
}

int32_t SceneServices::sequenceCount()
{
    return sequenceFrame();
}

void SaveServices::writePlayState(const PlayState& state, Nml::Element& root)
{
    state.save(root);
}

PlayState* SaveServices::newPlayState(const Nml::Element& root)
{
    return new PlayState(root);
}

