#pragma once

#include <cstddef>

namespace Tarvik::Graphics {

// The engine's four built-in shaders, as the code the device compiles.
enum ShaderId {
    SHADER_UNLIT_VERTEX,
    SHADER_PER_VERTEX_LIGHTING_VERTEX,
    SHADER_PER_PIXEL_LIGHTING_VERTEX,
    SHADER_PER_PIXEL_LIGHTING_PIXEL,
    SHADER_COUNT
};

struct ShaderCode {
    const unsigned char* bytes;
    std::size_t size;
};

ShaderCode shaderCode(ShaderId id);

} // namespace Tarvik::Graphics
