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
    // The largest texture side the device accepts.
    int maxTextureSize = 4096;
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

// Render states the engine sets. Values that name a choice take the
// enumerations below.
enum RenderState : unsigned {
    RS_ZENABLE,          // depth test: 0 off, 1 on (LESSEQUAL)
    RS_ZWRITEENABLE,     // 0 or 1
    RS_CULLMODE,         // CullValue
    RS_ALPHATESTENABLE,  // 0 or 1
    RS_ALPHABLENDENABLE, // 0 or 1
    RS_SRCBLEND,         // BlendValue
    RS_DESTBLEND,        // BlendValue
    RS_ALPHAREF,         // 0..255
    RS_ALPHAFUNC,        // CompareValue
    RS_COUNT
};

// Which faces are removed: those wound clockwise or counter-clockwise on
// screen, or none.
enum CullValue : unsigned { CULLMODE_NONE = 1, CULLMODE_CW = 2, CULLMODE_CCW = 3 };

enum BlendValue : unsigned {
    BLENDFACTOR_ZERO = 1,
    BLENDFACTOR_ONE = 2,
    BLENDFACTOR_SRCCOLOR = 3,
    BLENDFACTOR_INVSRCCOLOR = 4,
    BLENDFACTOR_SRCALPHA = 5,
    BLENDFACTOR_INVSRCALPHA = 6,
    BLENDFACTOR_DESTALPHA = 7,
    BLENDFACTOR_INVDESTALPHA = 8,
    BLENDFACTOR_DESTCOLOR = 9,
    BLENDFACTOR_INVDESTCOLOR = 10,
};

enum CompareValue : unsigned {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,
};

enum SamplerState : unsigned {
    SAMP_MINFILTER,     // FilterValue
    SAMP_MAGFILTER,     // FilterValue
    SAMP_MIPFILTER,     // FilterValue (NONE: level 0 only)
    SAMP_MAXANISOTROPY, // 1..Capabilities::maxAnisotropy
    SAMP_ADDRESSU,      // AddressValue, across the texture
    SAMP_ADDRESSV,      // AddressValue, down the texture
    SAMP_COUNT
};

enum FilterValue : unsigned { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };

// What a sample outside 0..1 reads: the texture repeated (the default), or
// its edge texels, so that filtering at an edge never reaches the opposite
// one.
enum AddressValue : unsigned { TADDRESS_WRAP = 1, TADDRESS_CLAMP = 3 };

// The fixed texture stage, used while no pixel shader is set.
enum TextureStageState : unsigned {
    TSS_ALPHAOP,   // TextureOp
    TSS_ALPHAARG2, // TextureArgument
    TSS_COUNT
};

enum TextureOp : unsigned { TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_SELECTARG2 = 3, TOP_MODULATE = 4 };
enum TextureArgument : unsigned { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2 };

enum PrimitiveKind : unsigned { PT_POINTLIST = 1, PT_LINELIST = 2, PT_TRIANGLELIST = 4 };

// One element of a vertex layout in stream 0.
enum VertexElementType : unsigned {
    DECLTYPE_FLOAT2,
    DECLTYPE_FLOAT3,
    DECLTYPE_FLOAT4,
    // Four bytes as they lie in memory, each read as an unnormalised float
    // 0..255 (a packed 0xAARRGGBB colour arrives as B, G, R, A).
    DECLTYPE_UBYTE4,
};
enum VertexElementUsage : unsigned { DECLUSAGE_POSITION, DECLUSAGE_NORMAL, DECLUSAGE_COLOR, DECLUSAGE_TEXCOORD };

struct VertexElement {
    unsigned offset;
    VertexElementType type;
    VertexElementUsage usage;
};

// A rectangle of texels: left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A locked texture rectangle: the first texel and the distance in bytes from
// one row to the next.
struct LockedRect {
    void* bits = nullptr;
    int pitch = 0;
};

// The names of the enumerations above, as the call log writes them.
const char* renderStateName(RenderState state);
const char* samplerStateName(SamplerState state);
const char* textureStageStateName(TextureStageState state);

} // namespace platform::gpu
