/*
 * Draws a picture row by placing a copy of its stored state at the row each time, so drawing never
 * alters mState.
 */
#include "interface/menu/Widget.h"

#include "interface/InterfaceServices.h"
#include "picture/math/GameMath.h"

#include "picture/model/Model.h"

namespace Widget {

Picture::Picture(const ::Picture::Model* model, const ::Picture::DrawState& state) : mModel(model), mState(state)
{
    // A fixed row spacing, whatever the model's size; a row with a null model takes it up too.
    height = 4;
}

void Picture::draw(int32_t originX, int32_t originY, bool)
{
    if (!mModel) {
        return;
    }
    ::Picture::DrawState state = mState;
    // Moved to the row; the state keeps its own turn and scale.
    state.world(0, 3) = static_cast<float>(originX + x) * GameMath::kWorldPerGame;
    state.world(1, 3) = static_cast<float>(originY + y) * GameMath::kWorldPerGame;
    state.world(2, 3) = 0.f;
    state.frontEnd = true;
    mModel->draw(state, static_cast<float>(InterfaceServices::sequenceCount()));
}

} // namespace Widget
