#pragma once

#include "platform/gpu/Types.h"

#include <memory>
#include <vector>

namespace platform {
class Window;
}

namespace platform::gpu {

// One rendering device over one window: the frame, the viewport, clears,
// presentation and device loss. Drawing, state, resource and capture calls
// join this interface with the modules that use them.
class Device {
public:
    virtual ~Device() = default;

    virtual Result beginScene() = 0;
    virtual Result endScene() = 0;
    virtual Result setViewport(const Viewport& viewport) = 0;
    // Clears the current viewport; colour is 0xAARRGGBB.
    virtual Result clear(unsigned flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    // Shows the whole back buffer. DEVICE_LOST when the surfaces were lost.
    virtual Result present() = 0;
    // OK while usable; DEVICE_LOST while lost and not yet resettable;
    // DEVICE_NOT_RESET once a reset can be tried.
    virtual Result testCooperativeLevel() = 0;
    // Rebuilds the back buffer for new present parameters.
    virtual Result reset(const PresentParameters& parameters) = 0;
    // Copies the back buffer (resolved when multisampled) as 32-bit X8R8G8B8
    // pixels, top row first, width x height of the back buffer.
    virtual Result readBackBuffer(std::vector<std::uint32_t>* pixels) = 0;
};

// The object that devices come from (adapter 0): capabilities, display modes
// and device creation.
class System {
public:
    virtual ~System() = default;

    virtual Capabilities capabilities() = 0;
    // The number of quality levels of non-maskable multisampling for 32-bit
    // back buffers, windowed or full screen.
    virtual Result checkMultisample(bool windowed, unsigned* qualityLevels) = 0;
    // The display's modes of 32-bit pixels, in the order the display lists them.
    virtual std::vector<DisplayMode> displayModes() = 0;
    virtual Result desktopMode(DisplayMode* mode) = 0;
    // hardwareVertexProcessing asks for the fast path; a device that cannot
    // offer it fails with NOT_AVAILABLE so the caller can fall back.
    virtual Result createDevice(bool hardwareVertexProcessing, const PresentParameters& parameters,
                                std::unique_ptr<Device>* device) = 0;
};

// The OpenGL 3.3 core system over the window's SDL GL context; null when no
// such context can be made.
std::unique_ptr<System> createOpenGLSystem(Window& window);

} // namespace platform::gpu
