#pragma once

#include <cstdint>

namespace platform::gpu {

// Results of device calls. A call either succeeds or names the documented
// failure the engine tests it against.
enum Result {
    OK = 0,
    INVALID_CALL,
    NOT_AVAILABLE,
    OUT_OF_VIDEO_MEMORY,
    OUT_OF_MEMORY,
    DRIVER_INTERNAL_ERROR,
    INVALID_DEVICE,
    // The device lost its surfaces (a full-screen switch); it must be reset.
    DEVICE_LOST,
    // Lost, and ready to be reset now.
    DEVICE_NOT_RESET,
    UNKNOWN_ERROR,
};

// The text of a result, as the call log writes it.
const char* resultName(Result result);

// One display mode of 32-bit pixels (X8R8G8B8).
struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// Filter capabilities, one bit per filter the sampler can use.
enum FilterCapability : unsigned {
    FILTER_CAP_POINT = 1u << 0,
    FILTER_CAP_LINEAR = 1u << 1,
    FILTER_CAP_ANISOTROPIC = 1u << 2,
};

struct Capabilities {
    // Shader model versions as major * 0x100 + minor (1.1 = 0x101, 2.0 = 0x200).
    unsigned vertexShaderVersion = 0;
    unsigned pixelShaderVersion = 0;
    unsigned maxAnisotropy = 1;
    unsigned minFilterCaps = 0;
    unsigned magFilterCaps = 0;
    unsigned mipFilterCaps = 0;
};

// How the back buffer is laid out and shown. The back buffer always has 32-bit
// X8R8G8B8 pixels and an automatic D24S8 depth-stencil buffer.
struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    bool windowed = true;
    // Present waits for the vertical blank (interval one) or not (immediate).
    bool vsync = true;
    // Multisampling with the given quality level, or none.
    bool multisample = false;
    unsigned multisampleQuality = 0;
};

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.f;
    float maxZ = 1.f;
};

// Where present shows a back buffer in a window: the largest centred
// rectangle of the back buffer's aspect.
Viewport presentArea(int windowWidth, int windowHeight, int backBufferWidth, int backBufferHeight);

// What clear writes.
enum ClearFlag : unsigned {
    CLEAR_TARGET = 1u << 0,
    CLEAR_ZBUFFER = 1u << 1,
    CLEAR_STENCIL = 1u << 2,
};

} // namespace platform::gpu
