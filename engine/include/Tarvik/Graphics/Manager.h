#pragma once

#include "Tarvik/Math/Vector.h"
#include "Tarvik/WindowCreator/WindowCreator.h"

namespace Tarvik::Graphics {

// The facade of the engine's one graphics device: an empty object whose
// operations forward to the single manager. Main thread only.
class Manager {
public:
    // Creates the device for the window: windowed with a back buffer of
    // width x height, or full screen in the display mode chosen for that size.
    static void create(WindowHandle window, int width, int height, bool fullScreen, bool vsync, bool antialias);
    static void destroy();
    static Manager instance() { return Manager(); }

    // Starts a frame: clears the back buffer and sets the letter-boxed viewport.
    void beginDraw();
    // Ends the frame and presents it; the frame counter grows by one.
    void endDraw();
    // False after a failed present or a full-screen switch until restore
    // succeeds.
    bool canRender() const;
    // Resets a lost device or applies a pending full-screen switch.
    void restore();
    // Frames ended so far.
    int frameId() const;
    // Takes effect at the next restore.
    void enableFullScreen(bool fullScreen);
    // The virtual viewport; a null output is skipped.
    void getViewport(int* x, int* y, int* width, int* height) const;
    // Maps a window pixel p onto the virtual screen: (p + offset) * scale.
    void getPointerModifier(float* scale, Math::Vector2* offset) const;
    // Writes the next presented frame to the file (TGA, DDS or BMP by its
    // extension).
    void captureScreen(const char* fileName);
};

} // namespace Tarvik::Graphics
