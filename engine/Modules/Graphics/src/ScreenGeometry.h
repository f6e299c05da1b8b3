#pragma once

#include "Tarvik/Math/Vector.h"
#include "platform/gpu/Types.h"

#include <vector>

namespace Tarvik::Graphics {

// The full-screen mode for a requested back-buffer size: among the modes of the
// desktop's aspect, the smallest that holds the size, else the closest. When
// no mode has the desktop's aspect, the desktop mode itself.
platform::gpu::DisplayMode chooseFullScreenMode(const std::vector<platform::gpu::DisplayMode>& modes,
                                                const platform::gpu::DisplayMode& desktop, int width, int height);

// The largest centred area of a W x H back buffer with the aspect of w x h.
platform::gpu::Viewport letterboxViewport(int backBufferWidth, int backBufferHeight, int width, int height);

// The scale and offset that map back-buffer pixels onto the w x h virtual screen.
void pointerModifier(int backBufferWidth, int backBufferHeight, int width, int height, float* scale,
                     Math::Vector2* offset);

// The same mapping for pointer positions in a window of windowWidth x
// windowHeight into which the back buffer is presented scaled (full screen
// over a desktop of another size); the caller's formula stays
// (p + offset) x scale.
void presentedPointerModifier(int windowWidth, int windowHeight, int backBufferWidth, int backBufferHeight, int width,
                              int height, float* scale, Math::Vector2* offset);

} // namespace Tarvik::Graphics
