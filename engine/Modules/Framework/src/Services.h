#pragma once

#include "Tarvik/Math/Vector.h"
#include "Tarvik/WindowCreator/WindowCreator.h"

namespace Tarvik {

// The managers the framework brings up and down, and the sleep it paces with.
// Tests replace entries to watch the order or to drive time.
struct FrameworkServices {
    void (*createThreading)(int extraThreadNumber);
    void (*destroyThreading)();
    void (*createFileIO)(const char* const* archiveNames, int archiveNumber, int loadMode);
    void (*destroyFileIO)();
    void (*createSound)(WindowHandle window);
    void (*destroySound)();
    void (*createInput)(WindowHandle window);
    void (*destroyInput)();
    void (*updateInput)(float pointerScale, const Math::Vector2& pointerOffset);
    void (*createGraphics)(WindowHandle window, int width, int height, bool fullScreen, bool vsync, bool antialias);
    void (*destroyGraphics)();
    void (*sleep)(int milliseconds);
};

// The table in use; starts with the real managers.
FrameworkServices& frameworkServices();
void resetFrameworkServices();

} // namespace Tarvik
