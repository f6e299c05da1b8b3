/*
 * Gives shader tests an OpenGL device with the engine's shaders and vertex layout, and helpers to
 * draw and read pixels back. SetUp goes from window to system to device, creates the declaration
 * and shaders, opens a scene, applies the default states and clears to black. A test then draws in
 * pixel coordinates and calls readBack; the scene stays open until TearDown. The transforms are
 * written for column vectors, with the translation in the last column.
 */
#include "GLDrawing.h"

#include <cstring>

namespace drawing {
namespace {

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

} // namespace

Matrix identity()
{
    return Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// The result must start at zero because the products are added up in place. With column vectors, b
// acts first and a second.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                r.m[i][j] += a.m[i][k] * b.m[k][j];
            }
        }
    }
    return r;
}

// Maps pixels to clip space with y pointing down, then shifts by half a pixel left and up. Clip
// space is 2 wide, so half a pixel is 1 / kWidth: x = 0.5 lands on -1 and x = kWidth + 0.5 on 1.
// The shift is scaled by the w row, so it stays half a pixel after the division by w.
Matrix screenTransform()
{
    Matrix t{{{2.f / kWidth, 0, 0, -1}, {0, -2.f / kHeight, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    for (int j = 0; j < 4; ++j) {
        t.m[0][j] += -1.f / kWidth * t.m[3][j];
        t.m[1][j] += 1.f / kHeight * t.m[3][j];
    }
    return t;
}

// Sets w to 1 and the normal to (0, 0, 1). The value order must match the declaration in SetUp:
// position at byte 0, normal at 16, colour at 28, texture corner at 32.
Vertex vertex(float x, float y, float z, std::uint32_t color, float u, float v)
{
    return Vertex{x, y, z, 1.f, 0.f, 0.f, 1.f, color, u, v};
}

void GLDrawingTest::SetUp()
{
    ASSERT_TRUE(mWindow.create("shaders", kWidth, kHeight, false, ignoreMessages));
    mSystem = gpu::createOpenGLSystem(mWindow);
    ASSERT_TRUE(mSystem);
    gpu::PresentParameters parameters;
    parameters.backBufferWidth = kWidth;
    parameters.backBufferHeight = kHeight;
    parameters.vsync = false;
    ASSERT_EQ(mSystem->createDevice(true, parameters, &mDevice), gpu::OK);

    // The engine's vertex layout.
    const gpu::VertexElement elements[] = {
        {0, gpu::DECLTYPE_FLOAT4, gpu::DECLUSAGE_POSITION},
        {16, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_NORMAL},
        {28, gpu::DECLTYPE_UBYTE4, gpu::DECLUSAGE_COLOR},
        {32, gpu::DECLTYPE_FLOAT2, gpu::DECLUSAGE_TEXCOORD},
    };
    ASSERT_EQ(mDevice->createVertexDeclaration(elements, 4, &mDeclaration), gpu::OK);
    for (int id = 0; id < Tarvik::Graphics::SHADER_COUNT; ++id) {
        Tarvik::Graphics::ShaderCode code = Tarvik::Graphics::shaderCode(static_cast<ShaderId>(id));
        // The shader code is handed over as 32-bit words, so a size that is no multiple of 4 would
        // lose its last bytes in the copy below.
        ASSERT_EQ(code.size % 4, 0u);
        std::vector<std::uint32_t> words(code.size / 4);
        std::memcpy(words.data(), code.bytes, code.size);
        // One id is a pixel shader; the others are created as vertex shaders.
        gpu::Result result = id == Tarvik::Graphics::SHADER_PER_PIXEL_LIGHTING_PIXEL
                                 ? mDevice->createPixelShader(words.data(), words.size(), &mShaders[id])
                                 : mDevice->createVertexShader(words.data(), words.size(), &mShaders[id]);
        ASSERT_EQ(result, gpu::OK) << "shader " << id;
    }
    ASSERT_EQ(mDevice->beginScene(), gpu::OK);
    applyEngineStates();
    clear(0xff000000u);
}

void GLDrawingTest::applyEngineStates()
{
    ASSERT_EQ(mDevice->setViewport({0, 0, kWidth, kHeight, 0.f, 1.f}), gpu::OK);
    ASSERT_EQ(mDevice->setVertexDeclaration(mDeclaration.get()), gpu::OK);
    ASSERT_EQ(mDevice->setVertexShader(mShaders[Tarvik::Graphics::SHADER_UNLIT_VERTEX].get()), gpu::OK);
    ASSERT_EQ(mDevice->setPixelShader(nullptr), gpu::OK);
    ASSERT_EQ(mDevice->setTextureStageState(0, gpu::TSS_ALPHAOP, gpu::TOP_MODULATE), gpu::OK);
    ASSERT_EQ(mDevice->setTextureStageState(0, gpu::TSS_ALPHAARG2, gpu::TA_DIFFUSE), gpu::OK);
    // Without culling, the winding of a test's triangles doesn't matter.
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_CULLMODE, gpu::CULLMODE_NONE), gpu::OK);
    setScreenTransform();
    const float white[4] = {1.f, 1.f, 1.f, 1.f};
    ASSERT_EQ(mDevice->setVertexShaderConstantF(10, white, 1), gpu::OK);
}

void GLDrawingTest::TearDown()
{
    // TearDown also runs when SetUp stopped early, and then there may be no device.
    if (mDevice) {
        mDevice->endScene();
    }
}

// The matrices fill registers 0 to 3, 4 to 6 and 7 to 9, one row each, just below the colour in
// 10. The last two send three rows, so their fourth is taken to be 0, 0, 0, 1.
void GLDrawingTest::setTransform(const Matrix& transform, const Matrix& world, const Matrix& inverseTransposedWorld)
{
    ASSERT_EQ(mDevice->setVertexShaderConstantF(0, &transform.m[0][0], 4), gpu::OK);
    ASSERT_EQ(mDevice->setVertexShaderConstantF(4, &world.m[0][0], 3), gpu::OK);
    ASSERT_EQ(mDevice->setVertexShaderConstantF(7, &inverseTransposedWorld.m[0][0], 3), gpu::OK);
}

void GLDrawingTest::setScreenTransform()
{
    setTransform(screenTransform(), identity(), identity());
}

void GLDrawingTest::bindVertices(const std::vector<Vertex>& vertices)
{
    std::unique_ptr<gpu::VertexBuffer> buffer;
    ASSERT_EQ(mDevice->createVertexBuffer(static_cast<unsigned>(vertices.size() * sizeof(Vertex)), &buffer),
              gpu::OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->lock(&data), gpu::OK);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    ASSERT_EQ(buffer->unlock(), gpu::OK);
    ASSERT_EQ(mDevice->setStreamSource(0, buffer.get(), 0, sizeof(Vertex)), gpu::OK);
    // The device was given a bare pointer; the list keeps the buffer alive after this function
    // returns.
    mBuffers.push_back(std::move(buffer));
}

void GLDrawingTest::draw(gpu::PrimitiveKind kind, const std::vector<Vertex>& vertices)
{
    bindVertices(vertices);
    // Six vertices make 2 triangles or 3 lines. Any other kind counts one vertex per primitive,
    // and vertices left over are not drawn.
    unsigned perPrimitive = kind == gpu::PT_TRIANGLELIST ? 3 : kind == gpu::PT_LINELIST ? 2 : 1;
    ASSERT_EQ(mDevice->drawPrimitive(kind, 0, static_cast<unsigned>(vertices.size()) / perPrimitive), gpu::OK);
}

void GLDrawingTest::drawRectangle(float x0, float y0, float x1, float y1, float z, std::uint32_t color)
{
    Vertex a = vertex(x0, y0, z, color, 0.f, 0.f);
    Vertex b = vertex(x1, y0, z, color, 1.f, 0.f);
    Vertex c = vertex(x1, y1, z, color, 1.f, 1.f);
    Vertex d = vertex(x0, y1, z, color, 0.f, 1.f);
    // The two triangles share the diagonal from a to c.
    draw(gpu::PT_TRIANGLELIST, {a, b, c, a, c, d});
}

void GLDrawingTest::clear(std::uint32_t color)
{
    // Depth goes back to 1, the far end of the viewport's range, along with the colour.
    ASSERT_EQ(mDevice->clear(gpu::CLEAR_TARGET | gpu::CLEAR_ZBUFFER, color, 1.f, 0), gpu::OK);
}

std::vector<std::uint32_t> GLDrawingTest::readBack()
{
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(mDevice->readBackBuffer(&pixels), gpu::OK);
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
    // After a failed read, callers can still index the whole screen: missing pixels are filled
    // with 0.
    pixels.resize(static_cast<std::size_t>(kWidth * kHeight));
    return pixels;
}

} // namespace drawing
