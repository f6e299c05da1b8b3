#pragma once

#include "Shaders.h"
#include "Tarvik/Graphics/Vertex.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// A real OpenGL device (on SDL's offscreen driver) with the engine's vertex
// layout and built-in shaders, a 64 x 48 back buffer, and helpers that draw
// and read pixels back.
namespace drawing {

namespace gpu = platform::gpu;
using Tarvik::Graphics::ShaderId;
using Tarvik::Graphics::Vertex;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A 4 x 4 matrix by rows: a point p goes to (row 0 . p, ..., row 3 . p).
struct Matrix {
    float m[4][4];
};

Matrix identity();
Matrix multiply(const Matrix& a, const Matrix& b);
// What the engine sends as its 2-D transform: virtual pixels (x right, y
// down, z the depth 0..1) to clip space, with its half-pixel correction
// (row 0 -= row 3 / width, row 1 += row 3 / height).
Matrix screenTransform();

Vertex vertex(float x, float y, float z, std::uint32_t color, float u = 0.f, float v = 0.f);

// Red, green and blue of a back-buffer pixel or a texel (0xAARRGGBB).
inline int red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xff); }
inline int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xff); }
inline int blue(std::uint32_t c) { return static_cast<int>(c & 0xff); }
inline int alpha(std::uint32_t c) { return static_cast<int>(c >> 24); }

class GLDrawingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The states the engine sets at start-up that differ from a new device's:
    // the stage's alpha modulates the diffuse alpha, and nothing is culled
    // unless a test says so.
    void applyEngineStates();
    // c0-c9: the transform, the world matrix's three rows and the inverse
    // transposed world's three rows.
    void setTransform(const Matrix& transform, const Matrix& world, const Matrix& inverseTransposedWorld);
    void setScreenTransform();
    // Vertices in a new buffer bound to stream 0 (kept to the test's end).
    void bindVertices(const std::vector<Vertex>& vertices);
    // A triangle list, point list or line list of these vertices.
    void draw(gpu::PrimitiveKind kind, const std::vector<Vertex>& vertices);
    // Two triangles over the rectangle [x0, x1) x [y0, y1) of virtual pixels.
    void drawRectangle(float x0, float y0, float x1, float y1, float z, std::uint32_t color);
    void clear(std::uint32_t color);
    // The back buffer, top row first.
    std::vector<std::uint32_t> readBack();

    platform::Window mWindow;
    std::unique_ptr<gpu::System> mSystem;
    std::unique_ptr<gpu::Device> mDevice;
    std::unique_ptr<gpu::VertexDeclaration> mDeclaration;
    std::unique_ptr<gpu::Shader> mShaders[Tarvik::Graphics::SHADER_COUNT];
    std::vector<std::unique_ptr<gpu::VertexBuffer>> mBuffers;
};

inline std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y)
{
    return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

} // namespace drawing
