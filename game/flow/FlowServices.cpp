#include "flow/Sequence.h"
#include "interface/InterfaceServices.h"
#include "picture/scene/SceneServices.h"

// The game flow's answers to the layers below it: the sequence's frame
// counter, the clock of scenes and interface pictures. The play state that
// saves are written from and read into answers in play/PlayStateSaves.cpp.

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
