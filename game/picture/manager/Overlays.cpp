#include "picture/manager/Manager.h"

#include "picture/batch/Batch.h"
#include "picture/color/Color.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Transform.h"

#include "Tarvik/Graphics/Manager.h"

// Full-screen pictures drawn at once over whatever the frame holds so far:
// flashes, tints and the negative of the screen.
namespace Picture {

namespace {

// The unit screen quad scaled past the edges of the virtual screen, in the
// front-end space, untested against and leaving the depth alone.
DrawState overlayState(int32_t blendMode)
{
    DrawState state;
    state.setBlendMode(blendMode);
    state.depthTest = false;
    state.depthWrite = false;
    state.frontEnd = true;
    Transform cover;
    cover.scale.set(1024.0f, 1024.0f, 1.0f);
    state.setTransform(cover);
    return state;
}

} // namespace

void Manager::drawColorOverlay(const Color& color)
{
    // Any colour but white is lit, and with no light switched on the lit
    // colour is the ambient one.
    DrawState state = overlayState(Tarvik::Graphics::BLEND_LINEAR);
    state.surface.ambient = color.rgb();
    state.surface.transparency = color.alpha();
    screenQuad().drawNow(nullptr, state);
}

void Manager::drawNegativeOverlay()
{
    // White times the inverse of what is there: every colour inverted.
    screenQuad().drawNow(nullptr, overlayState(Tarvik::Graphics::BLEND_INVERSE_MULTIPLY));
}

} // namespace Picture
