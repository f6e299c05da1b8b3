/*
 * Fits a back buffer's picture into a window and turns enumeration values into fixed text, with
 * "?" for values outside the tables; no function here keeps state or depends on another.
 */
#include "platform/gpu/Types.h"

namespace platform::gpu {

Viewport presentArea(int windowWidth, int windowHeight, int backBufferWidth, int backBufferHeight)
{
    // Cross products compare the two aspects without rounding, in 64 bits so that large sides
    // don't overflow an int.
    long long wide = static_cast<long long>(windowWidth) * backBufferHeight;
    long long tall = static_cast<long long>(windowHeight) * backBufferWidth;
    Viewport area;
    area.width = windowWidth;
    area.height = windowHeight;
    if (wide > tall) {
        // The window is the wider one, so bars go left and right: 1920x1080 showing 1024x768 gives
        // 1105920 / 768 = 1440 wide, at x = 240.
        area.width = static_cast<int>(tall / backBufferHeight);
    } else {
        // Equal aspects also come here, and the division then gives back the full window height.
        area.height = static_cast<int>(wide / backBufferWidth);
    }
    // An odd spare pixel falls to the right or bottom bar.
    area.x = (windowWidth - area.width) / 2;
    area.y = (windowHeight - area.height) / 2;
    return area;
}

const char* renderStateName(RenderState state)
{
    // Indexed by value, so the order must follow the enumeration; a state added there without a
    // name here would leave a null pointer.
    static const char* const names[RS_COUNT] = {"ZENABLE",       "ZWRITEENABLE", "CULLMODE",
                                                "ALPHATESTENABLE", "ALPHABLENDENABLE", "SRCBLEND",
                                                "DESTBLEND",     "ALPHAREF",     "ALPHAFUNC"};
    return state < RS_COUNT ? names[state] : "?";
}

const char* samplerStateName(SamplerState state)
{
    static const char* const names[SAMP_COUNT] = {"MINFILTER",     "MAGFILTER", "MIPFILTER",
                                                  "MAXANISOTROPY", "ADDRESSU",  "ADDRESSV"};
    return state < SAMP_COUNT ? names[state] : "?";
}

const char* textureStageStateName(TextureStageState state)
{
    static const char* const names[TSS_COUNT] = {"ALPHAOP", "ALPHAARG2"};
    return state < TSS_COUNT ? names[state] : "?";
}

const char* resultName(Result result)
{
    // Without a default case, compilers can warn when a new result has no text.
    switch (result) {
    case OK:
        return "OK";
    case INVALID_CALL:
        return "INVALID_CALL";
    case NOT_AVAILABLE:
        return "NOT_AVAILABLE";
    case OUT_OF_VIDEO_MEMORY:
        return "OUT_OF_VIDEO_MEMORY";
    case OUT_OF_MEMORY:
        return "OUT_OF_MEMORY";
    case DRIVER_INTERNAL_ERROR:
        return "DRIVER_INTERNAL_ERROR";
    case INVALID_DEVICE:
        return "INVALID_DEVICE";
    case DEVICE_LOST:
        return "DEVICE_LOST";
    case DEVICE_NOT_RESET:
        return "DEVICE_NOT_RESET";
    case UNKNOWN_ERROR:
        return "UNKNOWN_ERROR";
    }
    return "?";
}

} // namespace platform::gpu
