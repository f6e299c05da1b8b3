#pragma once

#include "Tarvik/Base/WindowHandle.h"
#include "Tarvik/Graphics/IndexBuffer.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/VertexBuffer.h"
#include "Tarvik/Math/Matrix.h"
#include "Tarvik/Math/Vector.h"

namespace Tarvik::Graphics {

// How a drawn pixel meets the one behind it. Any other value acts as
// BLEND_ADDITIVE. Where the alpha test is on, pixels of alpha below 128 are
// dropped.
enum BlendMode {
    BLEND_OPAQUE,              // no blending, alpha test on
    BLEND_LINEAR,              // src * alpha + dest * (1 - alpha)
    BLEND_ADDITIVE,            // src * alpha + dest
    BLEND_MULTIPLY,            // src * dest, alpha test on
    BLEND_INVERSE_MULTIPLY,    // (1 - dest) * src, alpha test on
    BLEND_PREMULTIPLIED_ALPHA, // src + dest * (1 - alpha), alpha test on
};

// Which faces are removed, by their winding on screen. Any other value acts
// as CULL_NONE.
enum CullMode {
    CULL_NONE,
    CULL_COUNTERCLOCKWISE,
    CULL_CLOCKWISE,
};

// The filters of texture stage 0. Any other value turns all filtering off.
enum TextureFilter {
    TEXTURE_FILTER_POINT, // point sampling, no mip levels
    TEXTURE_FILTER_BEST,  // the best the device offers
};

// What texture stage 0 samples outside 0..1. Any other value acts as
// TEXTURE_ADDRESS_WRAP.
enum TextureAddress {
    TEXTURE_ADDRESS_WRAP,  // the texture repeats
    TEXTURE_ADDRESS_CLAMP, // its edge texels: a scaled picture never shows its opposite edge
};

enum PrimitiveType {
    PRIMITIVE_TRIANGLE, // triangle list
    PRIMITIVE_LINE,     // line list
    PRIMITIVE_POINT,    // point list
};

enum LightingMode {
    LIGHTING_NONE,
    LIGHTING_PER_VERTEX,
    // Falls back to per-vertex lighting where the device has no pixel
    // shader 2.0.
    LIGHTING_PER_PIXEL,
};

// What became of the last screenshot asked for (captureScreen).
enum ScreenshotState {
    SCREENSHOT_NONE,    // none asked for yet
    SCREENSHOT_PENDING, // not yet captured, or its file is being written
    SCREENSHOT_WRITTEN, // the file stands whole
    SCREENSHOT_FAILED,  // no file was written (the reason is logged)
};

// Captures whose files stand written, and those that came to no file, since
// the device was made: each capture counts once, in one of the two, when its
// write has ended.
struct ScreenshotCounts {
    int written = 0;
    int failed = 0;
};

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
    // Ends the frame without presenting it, for a last frame that cannot be
    // shown (window minimised, device lost); the frame counter grows by one.
    void discardDraw();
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
    // Of the last captureScreen; a later request replaces it.
    ScreenshotState screenshotState() const;
    // Of every capture, however many are written at once.
    ScreenshotCounts screenshotCounts() const;

    // Render states; each is sent to the device only when it changes.
    void enableDepthTest(bool enable);
    void enableDepthWrite(bool enable);
    void setCullMode(int cullMode);
    void setBlendMode(int blendMode);
    void setTextureFilter(int textureFilter);
    void setTextureAddress(int textureAddress);

    // Selects the lighting mode (LightingMode) and its shaders.
    void enablePixelShader(int lightingMode);
    // Has the driver make ahead, off the frame, the code it generates for
    // each shader pair under each set of the states above (the filter in
    // force), which it would otherwise make in the frame that first draws
    // with it: once the game shows its first screen that waits for the
    // player. Returns at once; later calls do nothing.
    void prepareStates();

    // The matrices reach the shaders before the next draw after a change.
    void setProjectionViewMatrix(const Math::Matrix44& matrix);
    void setWorldMatrix(const Math::Matrix34& matrix);

    // Up to four point lights, index 0 to 3 (not tested). Light and material
    // values reach the shaders before the next draw.
    void setLightPosition(int index, const Math::Vector3& position);
    void setLightColor(int index, const Math::Vector3& color);
    // 0 switches the light off.
    void setLightIntensity(int index, float intensity);
    void setAmbientColor(const Math::Vector3& color);
    void setDiffuseColor(const Math::Vector3& color);
    // The diffuse colour's alpha: 1 is opaque.
    void setTransparency(float transparency);
    void setSpecularColor(const Math::Vector3& color);
    // The exponent of the highlight.
    void setSpecularSharpness(float sharpness);
    void setEmissionColor(const Math::Vector3& color);
    // The camera in world space.
    void setEyePosition(const Math::Vector3& position);

    // Binds to stage 0, stream 0 or the indices; an empty handle unbinds.
    // The manager keeps its own reference to what is bound, so a bound
    // resource outlives the caller's handles until something else is bound.
    void setTexture(Texture texture);
    void setVertexBuffer(VertexBuffer vertexBuffer);
    void setIndexBuffer(IndexBuffer indexBuffer);

    // Draws primitiveCount primitives (PrimitiveType) from the bound vertex
    // buffer, or through the bound index buffer. Without a texture bound, the
    // manager's opaque white one is bound.
    void draw(int startVertex, int primitiveCount, int primitiveType);
    void drawIndexed(int startIndex, int primitiveCount, int primitiveType);
};

} // namespace Tarvik::Graphics
