#include "GLDrawing.h"
#include "ScreenGeometry.h"

#include <cstring>

namespace drawing {
namespace {

constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kGreen = 0xff00ff00u;

using Rasterisation = GLDrawingTest;

// Through the engine's transform and its half-pixel correction, pixel centres
// sit at x + 0.5, y + 0.5 of virtual pixels: a rectangle on whole pixels
// covers exactly those pixels, a line through centres lights its row and a
// point lights one pixel.
TEST_F(Rasterisation, RectanglesLinesAndPointsLandOnTheirPixels)
{
    drawRectangle(10.f, 20.f, 14.f, 23.f, 0.5f, kGreen);
    draw(gpu::PT_LINELIST, {vertex(2.f, 40.5f, 0.5f, kGreen), vertex(20.f, 40.5f, 0.5f, kGreen)});
    draw(gpu::PT_POINTLIST, {vertex(40.5f, 10.5f, 0.5f, kGreen), vertex(50.5f, 5.5f, 0.5f, kGreen)});

    std::vector<std::uint32_t> pixels = readBack();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inRectangle = x >= 10 && x < 14 && y >= 20 && y < 23;
            bool onLine = y == 40 && x >= 2 && x < 20;
            bool onPoint = (x == 40 && y == 10) || (x == 50 && y == 5);
            EXPECT_EQ(at(pixels, x, y), inRectangle || onLine || onPoint ? kGreen : kBlack)
                << "pixel " << x << ", " << y;
        }
    }
}

// Index i names vertex base + i; a draw whose vertices or indices leave the
// buffers fails instead of reading past them.
TEST_F(Rasterisation, IndexedDrawsAddTheBaseVertexAndStayInsideTheBuffers)
{
    const std::uint32_t red = 0xffff0000u;
    bindVertices({vertex(0, 0, 0.5f, red), vertex(8, 0, 0.5f, red), vertex(8, 8, 0.5f, red), vertex(0, 8, 0.5f, red),
                  vertex(30, 30, 0.5f, kGreen), vertex(34, 30, 0.5f, kGreen), vertex(34, 33, 0.5f, kGreen),
                  vertex(30, 33, 0.5f, kGreen)});
    std::unique_ptr<gpu::IndexBuffer> indices;
    ASSERT_EQ(mDevice->createIndexBuffer(12, &indices), gpu::OK);
    const std::uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    void* data = nullptr;
    ASSERT_EQ(indices->lock(&data), gpu::OK);
    std::memcpy(data, quad, sizeof(quad));
    ASSERT_EQ(indices->unlock(), gpu::OK);

    EXPECT_EQ(mDevice->drawIndexedPrimitive(gpu::PT_TRIANGLELIST, 4, 0, 4, 0, 2), gpu::INVALID_CALL)
        << "no index buffer bound yet";
    ASSERT_EQ(mDevice->setIndices(indices.get()), gpu::OK);
    ASSERT_EQ(mDevice->drawIndexedPrimitive(gpu::PT_TRIANGLELIST, 4, 0, 4, 0, 2), gpu::OK);

    std::vector<std::uint32_t> pixels = readBack();
    EXPECT_EQ(at(pixels, 30, 30), kGreen);
    EXPECT_EQ(at(pixels, 33, 32), kGreen);
    EXPECT_EQ(at(pixels, 34, 32), kBlack);
    EXPECT_EQ(at(pixels, 4, 4), kBlack) << "the vertices below the base are not drawn";

    EXPECT_EQ(mDevice->drawIndexedPrimitive(gpu::PT_TRIANGLELIST, 5, 0, 4, 0, 2), gpu::INVALID_CALL)
        << "index 3 + base 5 is past the eight vertices";
    EXPECT_EQ(mDevice->drawIndexedPrimitive(gpu::PT_TRIANGLELIST, -1, 0, 4, 0, 2), gpu::INVALID_CALL);
    EXPECT_EQ(mDevice->drawIndexedPrimitive(gpu::PT_TRIANGLELIST, 0, 0, 4, 3, 2), gpu::INVALID_CALL)
        << "indices 3 to 8 of six";
    EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_TRIANGLELIST, 6, 1), gpu::INVALID_CALL) << "vertices 6 to 8 of eight";
    EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_LINELIST, 0, 4), gpu::OK);
    EXPECT_EQ(mDevice->drawPrimitive(static_cast<gpu::PrimitiveKind>(3), 0, 1), gpu::INVALID_CALL);
    // The device lets go of a buffer that is destroyed while bound.
    indices.reset();
    EXPECT_EQ(mDevice->drawIndexedPrimitive(gpu::PT_TRIANGLELIST, 4, 0, 4, 0, 2), gpu::INVALID_CALL);
}

// CULLMODE_CW removes what is wound clockwise on screen, CCW the others;
// depth passes when less or equal, and the write switch and the test switch
// act apart.
TEST_F(Rasterisation, CullWindingsAndDepth)
{
    // Left: clockwise on screen (y down); right: counter-clockwise.
    const std::vector<Vertex> triangles = {
        vertex(4, 4, 0.5f, kGreen),  vertex(24, 4, 0.5f, kGreen),  vertex(4, 24, 0.5f, kGreen),
        vertex(40, 4, 0.5f, kGreen), vertex(40, 24, 0.5f, kGreen), vertex(60, 4, 0.5f, kGreen),
    };
    struct Case {
        gpu::CullValue cull;
        bool left;
        bool right;
    };
    for (Case c : {Case{gpu::CULLMODE_NONE, true, true}, Case{gpu::CULLMODE_CW, false, true},
                   Case{gpu::CULLMODE_CCW, true, false}}) {
        clear(kBlack);
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_CULLMODE, c.cull), gpu::OK);
        draw(gpu::PT_TRIANGLELIST, triangles);
        std::vector<std::uint32_t> pixels = readBack();
        EXPECT_EQ(at(pixels, 8, 8), c.left ? kGreen : kBlack) << "cull " << c.cull;
        EXPECT_EQ(at(pixels, 44, 8), c.right ? kGreen : kBlack) << "cull " << c.cull;
    }
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_CULLMODE, gpu::CULLMODE_NONE), gpu::OK);

    struct Step {
        unsigned depthTest;
        unsigned depthWrite;
        float z;
        std::uint32_t color;
        std::uint32_t expected;
    };
    const Step steps[] = {
        {1, 1, 0.5f, 0xffff0000u, 0xffff0000u},
        {1, 1, 0.5f, 0xff00ff00u, 0xff00ff00u}, // equal depth passes
        {1, 1, 0.7f, 0xff0000ffu, 0xff00ff00u}, // farther fails
        {1, 0, 0.3f, 0xffffff00u, 0xffffff00u}, // drawn, depth kept at 0.5
        {1, 1, 0.4f, 0xff00ffffu, 0xff00ffffu}, // passes against 0.5
        {1, 1, 0.45f, 0xffff00ffu, 0xff00ffffu},
        {0, 1, 0.9f, 0xffffffffu, 0xffffffffu}, // no test
    };
    clear(kBlack);
    for (const Step& step : steps) {
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_ZENABLE, step.depthTest), gpu::OK);
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_ZWRITEENABLE, step.depthWrite), gpu::OK);
        drawRectangle(0, 0, kWidth, kHeight, step.z, step.color);
        EXPECT_EQ(at(readBack(), 32, 24), step.expected) << "z " << step.z;
    }
    // A clear writes depth whatever the write switch says.
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ZENABLE, 1), gpu::OK);
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ZWRITEENABLE, 0), gpu::OK);
    clear(kBlack);
    drawRectangle(0, 0, kWidth, kHeight, 0.95f, kGreen);
    EXPECT_EQ(at(readBack(), 32, 24), kGreen);
}

// Clip depth runs from 0 to 1, as on the system the engine was made for:
// what lies nearer than 0 or farther than 1 is clipped away, and 0 and 1
// themselves are drawn. The depth test is off, so clipping alone decides.
TEST_F(Rasterisation, ClipDepthRunsFromZeroToOne)
{
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ZENABLE, 0), gpu::OK);
    const struct {
        float z;
        bool drawn;
    } cases[] = {{-0.01f, false}, {0.f, true}, {0.5f, true}, {1.f, true}, {1.01f, false}};
    for (const auto& c : cases) {
        clear(kBlack);
        drawRectangle(8, 8, 24, 24, c.z, kGreen);
        EXPECT_EQ(at(readBack(), 16, 16), c.drawn ? kGreen : kBlack) << "z " << c.z;
    }
}

// A 24 x 24 virtual screen letterboxed into the 64 x 48 back buffer: the
// viewport is (8, 0, 48, 48), and the engine's half-pixel correction is half
// a pixel of the back buffer's width (1/64 in clip units, 0.375 viewport
// pixels), a whole half pixel of its height. Pixel centres lie on whole
// pixels, so a rectangle covers the pixels whose integer coordinates lie in
// [left, right) x [top, bottom) of the viewport's pixel space. The edges sit
// 0.05 pixels beside pixel centres, so a correction or a device shift taken
// from the wrong size moves pixels in or out; nothing spills into the bars.
TEST_F(Rasterisation, TheHalfPixelOffsetInALetterboxedViewport)
{
    gpu::Viewport letterbox = Tarvik::Graphics::letterboxViewport(kWidth, kHeight, 24, 24);
    ASSERT_EQ(letterbox.x, 8);
    ASSERT_EQ(letterbox.width, 48);
    ASSERT_EQ(letterbox.height, 48);
    ASSERT_EQ(mDevice->setViewport(letterbox), gpu::OK);
    Matrix transform{{{2.f / 24, 0, 0, -1}, {0, -2.f / 24, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    for (int j = 0; j < 4; ++j) {
        transform.m[0][j] += -1.f / kWidth * transform.m[3][j];
        transform.m[1][j] += 1.f / kHeight * transform.m[3][j];
    }
    setTransform(transform, identity(), identity());

    // Pixel edges of the viewport's pixel space: 8 + 2x - 0.375 and 2y - 0.5.
    const float left = 18.05f, right = 30.95f, top = 10.05f, bottom = 20.95f;
    drawRectangle((left - 8.f + 0.375f) / 2.f, (top + 0.5f) / 2.f, (right - 8.f + 0.375f) / 2.f,
                  (bottom + 0.5f) / 2.f, 0.5f, kGreen);
    std::vector<std::uint32_t> pixels = readBack();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= left && x < right && y >= top && y < bottom;
            EXPECT_EQ(at(pixels, x, y), inside ? kGreen : kBlack) << "pixel " << x << ", " << y;
        }
    }
}

// The engine's six blend modes on known colours, and the alpha test of the
// modes that use it: alpha 128 passes the reference 128, 127 does not.
TEST_F(Rasterisation, BlendModesAndTheAlphaTestThreshold)
{
    struct Mode {
        const char* name;
        unsigned blend;
        gpu::BlendValue source;
        gpu::BlendValue destination;
        unsigned alphaTest;
    };
    const Mode modes[] = {
        {"opaque", 0, gpu::BLENDFACTOR_SRCALPHA, gpu::BLENDFACTOR_INVSRCALPHA, 1},
        {"linear", 1, gpu::BLENDFACTOR_SRCALPHA, gpu::BLENDFACTOR_INVSRCALPHA, 0},
        {"additive", 1, gpu::BLENDFACTOR_SRCALPHA, gpu::BLENDFACTOR_ONE, 0},
        {"multiply", 1, gpu::BLENDFACTOR_DESTCOLOR, gpu::BLENDFACTOR_ZERO, 1},
        {"inverse multiply", 1, gpu::BLENDFACTOR_INVDESTCOLOR, gpu::BLENDFACTOR_ZERO, 1},
        {"premultiplied", 1, gpu::BLENDFACTOR_ONE, gpu::BLENDFACTOR_INVSRCALPHA, 1},
    };
    const std::uint32_t destination = 0xff604020u;
    const std::uint32_t source = 0xc0c08040u;
    auto factor = [](gpu::BlendValue value, int s, int d, int sourceAlpha) {
        switch (value) {
        case gpu::BLENDFACTOR_ONE: return 1.0;
        case gpu::BLENDFACTOR_SRCALPHA: return sourceAlpha / 255.0;
        case gpu::BLENDFACTOR_INVSRCALPHA: return 1.0 - sourceAlpha / 255.0;
        case gpu::BLENDFACTOR_DESTCOLOR: return d / 255.0;
        case gpu::BLENDFACTOR_INVDESTCOLOR: return 1.0 - d / 255.0;
        default: return 0.0 * s;
        }
    };
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ALPHAREF, 128), gpu::OK);
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ALPHAFUNC, gpu::CMP_GREATEREQUAL), gpu::OK);
    for (const Mode& mode : modes) {
        clear(destination);
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_ALPHABLENDENABLE, mode.blend), gpu::OK);
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_DESTBLEND, mode.destination), gpu::OK);
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_SRCBLEND, mode.source), gpu::OK);
        ASSERT_EQ(mDevice->setRenderState(gpu::RS_ALPHATESTENABLE, mode.alphaTest), gpu::OK);
        drawRectangle(0, 0, 32, kHeight, 0.5f, source);
        drawRectangle(32, 0, 48, kHeight, 0.5f, 0x7fffffffu);
        drawRectangle(48, 0, kWidth, kHeight, 0.5f, 0x80ffffffu);
        std::vector<std::uint32_t> pixels = readBack();

        int (*channels[])(std::uint32_t) = {red, green, blue};
        for (auto channel : channels) {
            int s = channel(source), d = channel(destination);
            double expected = s * factor(mode.source, s, d, alpha(source)) +
                              d * factor(mode.destination, s, d, alpha(source));
            if (mode.blend == 0) {
                expected = s;
            }
            expected = expected > 255.0 ? 255.0 : expected;
            EXPECT_NEAR(channel(at(pixels, 10, 10)), expected, 1.0) << mode.name;
        }
        if (mode.alphaTest != 0) {
            EXPECT_EQ(at(pixels, 40, 10), destination) << mode.name << ": alpha 127 is removed";
            EXPECT_NE(at(pixels, 56, 10), destination) << mode.name << ": alpha 128 is drawn";
        } else {
            EXPECT_NE(at(pixels, 40, 10), destination) << mode.name << ": no alpha test";
        }
    }
}

} // namespace
} // namespace drawing
