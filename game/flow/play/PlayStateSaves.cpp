#include "flow/play/PlayState.h"
#include "foundation/save/SaveServices.h"

#include "Tarvik/Base/DebugStream.h"

namespace SaveServices {

void writePlayState(const PlayState& state, Nml::Element& root)
{
    state.save(root);
}

PlayState* newPlayState(const Nml::Element& root)
{
    PlayState* state = new PlayState(root);
    if (!state->isLoaded()) {
        // The dialog only says the file cannot be read; the reason is kept
        // for whoever looks into the save.
        gDebugStream << "PlayState : the save does not load: " << state->loadProblem().text() << Tarvik::endl;
        delete state;
        return nullptr;
    }
    return state;
}

bool isPlayable(const Nml::Element& root)
{
    return PlayState::isPlayable(root);
}

} // namespace SaveServices
