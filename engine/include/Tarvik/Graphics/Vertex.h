#pragma once

#include <cstdint>

namespace Tarvik::Graphics {

// The engine's one vertex layout (40 bytes, stream 0). The colour is 0xAARRGGBB,
// stored little-endian as the bytes B, G, R, A.
struct Vertex {
    float x, y, z, w;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};

static_assert(sizeof(Vertex) == 40, "the vertex layout is fixed at 40 bytes");

} // namespace Tarvik::Graphics
