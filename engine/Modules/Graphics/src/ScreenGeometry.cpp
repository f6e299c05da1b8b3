/*
 * Pure arithmetic that relates a requested picture size to the sizes of the desktop, the back
 * buffer and the window. One function picks a display mode; the others fit the picture into the
 * back buffer at one scale for both axes and map pointer positions back onto it. The viewport and
 * the pointer mapping work out the same bars separately, so a change to the fit in one needs the
 * matching change in the other.
 */
#include "ScreenGeometry.h"

#include <cmath>
#include <cstdlib>

namespace Tarvik::Graphics {

using platform::gpu::DisplayMode;

DisplayMode chooseFullScreenMode(const std::vector<DisplayMode>& modes, const DisplayMode& desktop, int width,
                                 int height)
{
    float aspect = static_cast<float>(desktop.width) / static_cast<float>(desktop.height);
    auto hasAspect = [aspect](const DisplayMode& mode) {
        // The tolerance absorbs float rounding but not near misses: 1366 x 768 differs from 16:9
        // by about 0.0009 and is rejected.
        return std::fabs(aspect - static_cast<float>(mode.width) / static_cast<float>(mode.height)) < 0.0001f;
    };

    const DisplayMode* best = nullptr;
    long bestExcess = 0;
    for (const DisplayMode& mode : modes) {
        if (!hasAspect(mode) || mode.width < width || mode.height < height) {
            continue;
        }
        // Extra columns plus extra rows: for 1280 x 720, a 1920 x 1080 mode scores 640 + 360 =
        // 1000. An exact fit scores 0, and on a tie the earlier mode stays.
        long excess = static_cast<long>(mode.width - width) + (mode.height - height);
        if (best == nullptr || excess < bestExcess) {
            best = &mode;
            bestExcess = excess;
        }
    }
    // Here every mode of the right aspect is too small on some side, so the differences count
    // without their sign.
    if (best == nullptr) {
        long bestDistance = 0;
        for (const DisplayMode& mode : modes) {
            if (!hasAspect(mode)) {
                continue;
            }
            long distance =
                std::labs(static_cast<long>(mode.width) - width) + std::labs(static_cast<long>(mode.height) - height);
            if (best == nullptr || distance < bestDistance) {
                best = &mode;
                bestDistance = distance;
            }
        }
    }
    // Without a mode of the desktop's aspect the desktop's own mode is the one
    // sure to exist.
    DisplayMode chosen = best != nullptr ? *best : desktop;
    // The adapter's default refresh rate is used.
    chosen.refreshRate = 0;
    return chosen;
}

platform::gpu::Viewport letterboxViewport(int backBufferWidth, int backBufferHeight, int width, int height)
{
    float W = static_cast<float>(backBufferWidth);
    float H = static_cast<float>(backBufferHeight);
    float sx = W / static_cast<float>(width);
    float sy = H / static_cast<float>(height);
    platform::gpu::Viewport viewport;
    // The smaller scale makes the picture fit both ways. A 1280 x 720 picture in 1920 x 1200 has
    // sx = 1.5 and sy = 1.67, giving 1920 x 1080 at y = 60.
    if (sy < sx) {
        viewport.x = static_cast<int>((W - sy * width) * 0.5f);
        viewport.y = 0;
        viewport.width = static_cast<int>(sy * width + 0.5f);
        viewport.height = static_cast<int>(H + 0.5f);
    } else {
        viewport.x = 0;
        viewport.y = static_cast<int>((H - sx * height) * 0.5f);
        viewport.width = static_cast<int>(W + 0.5f);
        viewport.height = static_cast<int>(sx * height + 0.5f);
    }
    viewport.minZ = 0.f;
    viewport.maxZ = 1.f;
    return viewport;
}

void pointerModifier(int backBufferWidth, int backBufferHeight, int width, int height, float* scale,
                     Math::Vector2* offset)
{
    float W = static_cast<float>(backBufferWidth);
    float H = static_cast<float>(backBufferHeight);
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    float rx = w / W;
    float ry = h / H;
    // These ratios are the inverse of the viewport's scales, so the larger one wins. In the same
    // example the scale is 0.667 and the offset -60, so row 60 maps to 0; a pointer on the bars
    // lands outside the picture.
    if (ry < rx) {
        *scale = rx;
        *offset = Math::Vector2(0.f, -(H - h / rx) * 0.5f);
    } else {
        *scale = ry;
        *offset = Math::Vector2(-(W - w / ry) * 0.5f, 0.f);
    }
}

void presentedPointerModifier(int windowWidth, int windowHeight, int backBufferWidth, int backBufferHeight, int width,
                              int height, float* scale, Math::Vector2* offset)
{
    pointerModifier(backBufferWidth, backBufferHeight, width, height, scale, offset);
    if (windowWidth <= 0 || windowHeight <= 0 || (windowWidth == backBufferWidth && windowHeight == backBufferHeight)) {
        return;
    }
    // A window pixel p is back-buffer pixel (p - area) x k, so
    // ((p - area) x k + offset) x scale = (p - area + offset / k) x (k x scale).
    platform::gpu::Viewport area =
        platform::gpu::presentArea(windowWidth, windowHeight, backBufferWidth, backBufferHeight);
    // Taken from the widths alone but applied to both axes, which relies on the area keeping the
    // back buffer's aspect.
    float k = static_cast<float>(backBufferWidth) / static_cast<float>(area.width);
    *offset = Math::Vector2(offset->x / k - static_cast<float>(area.x), offset->y / k - static_cast<float>(area.y));
    *scale *= k;
}

} // namespace Tarvik::Graphics
