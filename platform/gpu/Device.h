#pragma once

#include "platform/gpu/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Window;
}

namespace platform::gpu {

// Device resources. Every one is created by a device and must be destroyed
// before it. All live in the managed pool: their contents survive a reset.

// A 32-bit A8R8G8B8 texture (in memory the bytes B, G, R, A), rows top row
// first: texture coordinate v = 0 is the top row. Level 0 is the full size,
// each further level halves both sides (never below 1).
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual unsigned levelCount() const = 0;
    // Locks a rectangle of a level (null: the whole level). Several levels
    // may be locked at once; a level is uploaded when it is unlocked.
    virtual Result lockRect(unsigned level, const Rect* rect, LockedRect* locked) = 0;
    virtual Result unlockRect(unsigned level) = 0;
};

// A vertex buffer of raw bytes, locked whole.
class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual unsigned size() const = 0;
    virtual Result lock(void** data) = 0;
    virtual Result unlock() = 0;
};

// An index buffer of 16-bit indices, locked whole.
class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual unsigned size() const = 0;
    virtual Result lock(void** data) = 0;
    virtual Result unlock() = 0;
};

class VertexDeclaration {
public:
    virtual ~VertexDeclaration() = default;
};

class Shader {
public:
    virtual ~Shader() = default;
};

// Shader code is GLSL 3.30 text, NUL-padded to whole 32-bit words, written
// against the registers of the Direct3D shader models:
//
// Vertex shaders: the device supplies `uniform vec4 c[32]` (the vertex
// constants), the inputs `inPosition` (vec4), `inNormal` (vec3), `inColor`
// (vec4, the colour bytes B, G, R, A unnormalised) and `inTexCoord` (vec2)
// fed by the vertex declaration, and the outputs `oPos` (Direct3D clip space:
// depth 0..w, pixel centres on whole pixels), `oD0` (colour, saturated by
// the device) and `oT0`, `oT1`, `oT2` (vec4 texture coordinates). The code
// defines `void shaderMain()`, which writes them.
//
// Pixel shaders: the device supplies `uniform vec4 c[16]` (the pixel
// constants), `uniform sampler2D s0` (stage 0), the inputs `v0` (colour) and
// `t0`, `t1`, `t2`, and the output `oC0`. The code defines
// `void shaderMain()`, which writes oC0. The alpha test follows it.
//
// Without a pixel shader the fixed stage 0 applies: colour texture x v0,
// alpha by TSS_ALPHAOP with the texture as first argument and TSS_ALPHAARG2
// as second. Without a texture on stage 0 a sample reads opaque white.

// One set of the states that a draw combines with its program, in the values
// of setRenderState and setSamplerState (stage 0), and what kind of texture
// stage 0 holds.
struct DrawStates {
    unsigned depthTest = 1;
    unsigned depthWrite = 1;
    unsigned alphaBlend = 0;
    unsigned srcBlend = BLENDFACTOR_ONE;
    unsigned destBlend = BLENDFACTOR_ZERO;
    unsigned minFilter = TEXF_POINT;
    unsigned magFilter = TEXF_POINT;
    unsigned mipFilter = TEXF_NONE;
    unsigned address = TADDRESS_WRAP;
    // A texture of more than one level.
    bool mipmapped = false;
};

// One rendering device over one window: the frame, the viewport, clears,
// presentation and device loss, states, resources and drawing. After a reset
// the device holds no bound texture, buffers, declaration or shaders, and
// every render, sampler and texture-stage state is back at its default; the
// caller sets them again.
class Device {
public:
    virtual ~Device() = default;

    virtual Result setRenderState(RenderState state, unsigned value) = 0;
    virtual Result setSamplerState(unsigned sampler, SamplerState state, unsigned value) = 0;
    virtual Result setTextureStageState(unsigned stage, TextureStageState state, unsigned value) = 0;

    // A texture of width x height texels with `levels` mip levels (at least
    // one, at most the full chain).
    virtual Result createTexture(int width, int height, unsigned levels, std::unique_ptr<Texture>* texture) = 0;
    virtual Result createVertexBuffer(unsigned bytes, std::unique_ptr<VertexBuffer>* buffer) = 0;
    virtual Result createIndexBuffer(unsigned bytes, std::unique_ptr<IndexBuffer>* buffer) = 0;
    virtual Result createVertexDeclaration(const VertexElement* elements, unsigned count,
                                           std::unique_ptr<VertexDeclaration>* declaration) = 0;
    virtual Result createVertexShader(const std::uint32_t* code, std::size_t words,
                                      std::unique_ptr<Shader>* shader) = 0;
    virtual Result createPixelShader(const std::uint32_t* code, std::size_t words, std::unique_ptr<Shader>* shader) = 0;

    virtual Result setVertexDeclaration(VertexDeclaration* declaration) = 0;
    virtual Result setVertexShader(Shader* shader) = 0;
    // Null selects the fixed texture stage.
    virtual Result setPixelShader(Shader* shader) = 0;
    // Makes ready, before any draw needs it, every program that a draw with
    // this pair bound (null pixel: the fixed stage) may select, each variant
    // a texture or the pixel constants choose, so that no frame compiles:
    // taken from the cache's binaries where it has them.
    virtual Result prepareShaders(Shader* vertex, Shader* pixel) = 0;
    // Has the driver make ahead, off the frame, what it builds for each
    // program prepareShaders made drawn under each of the sets, most wanted
    // first: a software rasteriser generates machine code for every set of
    // states a program meets, which costs the frame that first draws with it
    // as much as a compile. Returns at once, and no frame waits for it; a
    // draw that comes first pays as before. A driver that keeps nothing
    // between contexts (no disk cache), or whose cache holds them all
    // already, makes nothing.
    virtual Result prepareStates(const DrawStates* sets, std::size_t count) = 0;
    // `count` registers of four floats from register `start`.
    virtual Result setVertexShaderConstantF(unsigned start, const float* data, unsigned count) = 0;
    virtual Result setPixelShaderConstantF(unsigned start, const float* data, unsigned count) = 0;
    // Null unbinds.
    virtual Result setTexture(unsigned stage, Texture* texture) = 0;
    virtual Result setStreamSource(unsigned stream, VertexBuffer* buffer, unsigned offset, unsigned stride) = 0;
    virtual Result setIndices(IndexBuffer* buffer) = 0;

    virtual Result drawPrimitive(PrimitiveKind kind, unsigned startVertex, unsigned primitiveCount) = 0;
    // Index i names vertex baseVertex + i; minIndex and vertexCount bound the
    // vertices used.
    virtual Result drawIndexedPrimitive(PrimitiveKind kind, int baseVertex, unsigned minIndex, unsigned vertexCount,
                                        unsigned startIndex, unsigned primitiveCount) = 0;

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

// Whether the OpenGL devices of this process rasterise. While they do not,
// every draw and clear is checked and reports as before, and presenting
// still swaps, but no pixel is written: a headless run that needs the
// pictures of a few frames only (a test that plays the whole game) is spared
// the cost of the others. The game draws each frame afresh, so a frame drawn
// after skipped ones is whole.
void setDrawingSkipped(bool skipped);
bool isDrawingSkipped();

// How many programs the OpenGL devices of this process have linked at a
// draw, which prepareShaders had not made ready: each cost that frame a
// compile.
std::uint64_t programsLinkedByDraws();

// How many times a draw of the OpenGL devices of this process met, with its
// program, states that prepareStates had not been given: the driver
// generated code for them in that frame, whatever the preparation made.
std::uint64_t statesUnpreparedByDraws();

// How many times prepareStates of the OpenGL devices of this process set
// contexts to work, which a driver cache that holds the draws already spares.
std::uint64_t preparationsStarted();

// How many of those are still drawing, or giving the programs that made
// code of their own new objects: a frame of theirs may still pay for code.
std::uint64_t preparationsUnderWay();

} // namespace platform::gpu
