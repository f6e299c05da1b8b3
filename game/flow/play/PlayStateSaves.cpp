#include "flow/play/PlayState.h"
#include "foundation/save/SaveServices.h"

namespace SaveServices {

void writePlayState(const PlayState& state, Nml::Element& root)
{
    state.save(root);
}

PlayState* newPlayState(const Nml::Element& root)
{
    PlayState* state = new PlayState(root);
    if (!state->isLoaded()) {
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
