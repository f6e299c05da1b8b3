/*
 * Checks how rectangles and lines are gathered into batches over one vertex buffer and how these
 * batches are then sent to a device. A primitive writes its vertices behind the last ones and
 * joins the current batch, or opens another if its kind differs; a changed state opens one too
 * once the current batch has primitives. restart begins each frame: it hands over the buffer and
 * puts counts and states back to their defaults. drawBatches then goes through the batches in
 * order. The tests read batches and vertices directly, or compare the log of a device that just
 * writes its calls down.
 */
#include "Scene/src/PrimitiveBatcher.h"

#include "Tarvik/Base/DebugStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarvik::Graphics::Vertex;
using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;
using Tarvik::Scene::PrimitiveBatcher;

namespace {

// Writes down what the renderer tells the device, one line per call.
class RecordingDevice : public Tarvik::Scene::PrimitiveDevice {
public:
    void setProjectionViewMatrix(const Tarvik::Math::Matrix44& m) override
    {
        // Four elements are enough to tell the two projections apart: for 800 pixels of width the
        // x scale is 2 / 800 = 0.0025 instead of 1. Anything that is not the identity here is
        // logged as pixels.
        bool identity = m.m[0] == 1.f && m.m[3] == 0.f && m.m[5] == 1.f && m.m[7] == 0.f;
        log.push_back(identity ? "projection identity" : "projection pixels");
        projection = m;
    }
    void setWorldMatrix(const Tarvik::Math::Matrix34&) override { log.push_back("world"); }
    void setTexture(const Tarvik::Graphics::Texture& texture) override
    {
        log.push_back(texture ? "texture" : "texture none");
    }
    void enableDepthWrite(bool on) override { log.push_back("depth write " + std::to_string(on)); }
    void enableDepthTest(bool on) override { log.push_back("depth test " + std::to_string(on)); }
    void setBlendMode(int mode) override { log.push_back("blend " + std::to_string(mode)); }
    void setCullMode(int mode) override { log.push_back("cull " + std::to_string(mode)); }
    void setDiffuseColor(const Vector3&) override { log.push_back("diffuse"); }
    void enablePixelShader(int mode) override { log.push_back("lighting " + std::to_string(mode)); }
    void setVertexBuffer(const Tarvik::Graphics::VertexBuffer& buffer) override
    {
        log.push_back(buffer ? "vertices" : "vertices none");
    }
    void draw(int start, int count, int type) override
    {
        log.push_back("draw " + std::to_string(start) + " " + std::to_string(count) + " " + std::to_string(type));
    }
    // The same size that the tests pass to drawBatches.
    void getViewportSize(int* width, int* height) override
    {
        *width = 800;
        *height = 600;
    }

    // One entry per call in the order of the calls, so a test can compare the whole sequence and
    // notice an extra call as well as a missing one.
    std::vector<std::string> log;
    // Holds the last projection set. In the draw test that is the pixel one, because a rectangle
    // batch comes last.
    Tarvik::Math::Matrix44 projection;
};

class PrimitiveBatcherTest : public testing::Test {
protected:
    // Room for four rectangles of six vertices, or twelve lines of two.
    static constexpr int kVertices = 24;

    void SetUp() override
    {
        // The batcher reports a full buffer or table through the debug stream, so the stream is
        // created before a test adds primitives and destroyed after it.
        gDebugStream.create();
        batcher.restart(vertices.data());
    }
    void TearDown() override
    {
        batcher.restart(nullptr);
        gDebugStream.destroy();
    }

    void rectangle(unsigned color = 0xffffffffu)
    {
        batcher.addRectangle(Vector2(0, 0), Vector2(8, 16), Vector2(0, 0), Vector2(1, 1), color, 0.f);
    }
    void line() { batcher.addLine(Vector3(-1, 0, 0), Vector3(1, 0, 0), 0xff00ff00u, 0xffff0000u); }

    // Exactly the capacity: a write past it is a sanitizer error.
    std::vector<Vertex> vertices = std::vector<Vertex>(kVertices);
    // The second number is the limit on batches. Both limits are small so that the tests at the
    // end can reach them. The batcher is declared after the vertices and so is destroyed before
    // the storage it writes to.
    PrimitiveBatcher batcher{kVertices, 4};
};

TEST_F(PrimitiveBatcherTest, RectanglesShareABatchAndALineBetweenThemSplitsIt)
{
    rectangle();
    rectangle();
    line();
    rectangle();
    ASSERT_EQ(batcher.batchCount(), 3);
    struct Expected {
        PrimitiveBatcher::Kind kind;
        int first;
        int primitives;
    } expected[] = {
        {PrimitiveBatcher::KIND_RECTANGLES, 0, 4},
        {PrimitiveBatcher::KIND_LINES, 12, 1},
        {PrimitiveBatcher::KIND_RECTANGLES, 14, 2},
    };
    for (int i = 0; i < 3; ++i) {
        // Batches are numbered from 1, so batchCount is also the number of the last one.
        const PrimitiveBatcher::Batch& batch = batcher.batch(i + 1);
        EXPECT_EQ(batch.kind, expected[i].kind) << i;
        EXPECT_EQ(batch.firstVertex, expected[i].first) << i;
        EXPECT_EQ(batch.primitiveCount, expected[i].primitives) << i;
    }
    EXPECT_EQ(batcher.vertexCount(), 20);
}

TEST_F(PrimitiveBatcherTest, StateChangesOpenABatchOnlyWhenTheValueChangesAfterPrimitives)
{
    // The defaults: setting them again opens nothing.
    batcher.enableDepthWrite(true);
    batcher.enableDepthTest(false);
    batcher.setBlendMode(0);
    batcher.setCullMode(0);
    batcher.setTexture(Tarvik::Graphics::Texture());
    EXPECT_EQ(batcher.batchCount(), 0);

    // The first change opens batch 1; further changes before a primitive stay in it.
    batcher.setBlendMode(1);
    batcher.setCullMode(2);
    batcher.enableDepthTest(true);
    EXPECT_EQ(batcher.batchCount(), 1);
    rectangle();
    // Batch 1 already has a primitive, but the value is the one it holds, so no batch is opened.
    batcher.setBlendMode(1);
    EXPECT_EQ(batcher.batchCount(), 1);
    // This does differ and follows a primitive, so batch 2 opens at once, before the rectangle is
    // added. Batch 1 keeps its own depth write.
    batcher.enableDepthWrite(false);
    rectangle();
    ASSERT_EQ(batcher.batchCount(), 2);
    const PrimitiveBatcher::Batch& second = batcher.batch(2);
    EXPECT_EQ(second.blendMode, 1) << "a new batch copies the states before it";
    EXPECT_EQ(second.cullMode, 2);
    EXPECT_TRUE(second.depthTest);
    EXPECT_FALSE(second.depthWrite);
    EXPECT_TRUE(batcher.batch(1).depthWrite);
}

TEST_F(PrimitiveBatcherTest, RectangleVerticesShadeFromWhiteUnlessBlack)
{
    // The top edge takes white with the alpha of the colour: 0x40102030 gives 0x40ffffff above and
    // itself below. When red, green and blue are all zero the top keeps the colour too, so a black
    // panel has no white edge.
    struct Case {
        unsigned color;
        unsigned top;
        unsigned bottom;
    } cases[] = {
        {0x80000000u, 0x80000000u, 0x80000000u}, // half-transparent black stays flat
        {0xff0000ffu, 0xffffffffu, 0xff0000ffu}, // opaque blue: white at p0.y, blue at p1.y
        {0x40102030u, 0x40ffffffu, 0x40102030u},
    };
    for (const Case& c : cases) {
        // Starting over puts the six vertices of each case at index 0; without it the third case
        // would be checked against the first one's vertices.
        batcher.restart(vertices.data());
        batcher.addRectangle(Vector2(1, 2), Vector2(9, 18), Vector2(0.25f, 0.5f), Vector2(0.75f, 1.f), c.color, 0.5f);
        // Two triangles that share the diagonal from bottom left to top right, so those two
        // corners appear twice. The order is part of what is checked, as it decides which way the
        // triangles face.
        struct Corner {
            float x, y, u, v;
            bool top;
        } corners[6] = {
            {1, 2, 0.25f, 0.5f, true}, {1, 18, 0.25f, 1.f, false}, {9, 2, 0.75f, 0.5f, true},
            {9, 2, 0.75f, 0.5f, true}, {1, 18, 0.25f, 1.f, false}, {9, 18, 0.75f, 1.f, false},
        };
        for (int i = 0; i < 6; ++i) {
            const Vertex& vertex = vertices[static_cast<std::size_t>(i)];
            EXPECT_EQ(vertex.x, corners[i].x) << i;
            EXPECT_EQ(vertex.y, corners[i].y) << i;
            EXPECT_EQ(vertex.z, 0.5f) << i;
            EXPECT_EQ(vertex.w, 1.f) << i;
            EXPECT_EQ(vertex.u, corners[i].u) << i;
            EXPECT_EQ(vertex.v, corners[i].v) << i;
            EXPECT_EQ(vertex.color, corners[i].top ? c.top : c.bottom) << std::hex << c.color << " vertex " << i;
        }
    }
}

TEST_F(PrimitiveBatcherTest, LinesKeepTheirEndColorsInClipSpace)
{
    // The points are stored as given, with w 1 and no scaling, which is why line batches are drawn
    // under the identity projection.
    batcher.addLine(Vector3(-1, 0.5f, 0.25f), Vector3(1, -0.5f, 0.75f), 0xff00ff00u, 0xffff0000u);
    EXPECT_EQ(vertices[0].x, -1.f);
    EXPECT_EQ(vertices[0].y, 0.5f);
    EXPECT_EQ(vertices[0].z, 0.25f);
    EXPECT_EQ(vertices[0].color, 0xff00ff00u);
    EXPECT_EQ(vertices[1].x, 1.f);
    EXPECT_EQ(vertices[1].z, 0.75f);
    EXPECT_EQ(vertices[1].color, 0xffff0000u);
    EXPECT_EQ(vertices[1].w, 1.f);
    EXPECT_EQ(vertices[1].u, 0.f);
}

TEST_F(PrimitiveBatcherTest, DrawSendsOnlyChangedStatesAndTheProjectionOfEachKind)
{
    batcher.setBlendMode(1);
    rectangle();
    rectangle();
    line();
    batcher.enableDepthWrite(false);
    rectangle();
    RecordingDevice device;
    batcher.drawBatches(device, 800, 600);
    // The first batch is compared with the default states, so blending is sent and the untouched
    // states are not; the device is expected to be in those defaults already. The line batch
    // inherits blend 1 and changes just the projection. The third changes depth write and needs
    // the pixel projection again. A draw lists first vertex, primitive count and type.
    std::vector<std::string> expected = {
        "blend 1",           "projection pixels", "draw 0 4 0",          //
        "projection identity", "draw 12 1 1",                            //
        "depth write 0",     "projection pixels", "draw 14 2 0",
    };
    EXPECT_EQ(device.log, expected);

    // The pixel projection maps the viewport's corners onto clip space.
    Tarvik::Math::Vector4 corner;
    // x gives 800 * 2 / 800 - 1 = 1 and y gives 1 - 600 * 2 / 600 = -1: y is turned over, since
    // pixels count downwards and clip space upwards.
    device.projection.transform(&corner, Vector3(800.f, 600.f, 0.f));
    EXPECT_FLOAT_EQ(corner.x, 1.f);
    EXPECT_FLOAT_EQ(corner.y, -1.f);
    device.projection.transform(&corner, Vector3(0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(corner.x, -1.f);
    EXPECT_FLOAT_EQ(corner.y, 1.f);
}

TEST_F(PrimitiveBatcherTest, AFrameStartsAtTheDefaultStates)
{
    // Values other than the defaults, so that a state carried over the restart would show in the
    // next batch.
    batcher.setBlendMode(3);
    batcher.setCullMode(1);
    rectangle();
    batcher.restart(vertices.data());
    EXPECT_EQ(batcher.batchCount(), 0);
    EXPECT_EQ(batcher.vertexCount(), 0);
    rectangle();
    ASSERT_EQ(batcher.batchCount(), 1);
    EXPECT_EQ(batcher.batch(1).blendMode, 0);
    EXPECT_EQ(batcher.batch(1).cullMode, 0);
    EXPECT_TRUE(batcher.batch(1).depthWrite);
    EXPECT_FALSE(batcher.batch(1).depthTest);
    EXPECT_EQ(batcher.batch(1).firstVertex, 0);

    RecordingDevice device;
    batcher.restart(vertices.data());
    batcher.drawBatches(device, 800, 600);
    EXPECT_TRUE(device.log.empty()) << "an empty queue draws nothing";
}

// A batch opened by a state change that no primitive followed sends neither
// its states nor a draw.
TEST_F(PrimitiveBatcherTest, ABatchWithNoPrimitiveSendsNothing)
{
    batcher.setBlendMode(2);
    RecordingDevice alone;
    batcher.drawBatches(alone, 800, 600);
    EXPECT_TRUE(alone.log.empty());

    batcher.restart(vertices.data());
    rectangle();
    batcher.setCullMode(1);
    batcher.setBlendMode(3);
    // Both changes share batch 2, because no primitive came between them. It stays empty, so
    // neither cull 1 nor blend 3 may reach the log below.
    ASSERT_EQ(batcher.batchCount(), 2);
    RecordingDevice after;
    batcher.drawBatches(after, 800, 600);
    EXPECT_EQ(after.log, (std::vector<std::string>{"projection pixels", "draw 0 2 0"}));
}

TEST_F(PrimitiveBatcherTest, PrimitivesBeyondTheVertexBufferAreDroppedAndLoggedOnce)
{
    // Capturing begins before the first primitive, so the one message is caught whenever it is
    // written.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) {
        rectangle(); // 4 fit in 24 vertices
    }
    line(); // still no room for two more
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(batcher.vertexCount(), 24);
    // The refused line is of another kind but opens no batch: room for the vertices is needed
    // first.
    EXPECT_EQ(batcher.batchCount(), 1);
    EXPECT_EQ(batcher.batch(1).primitiveCount, 8);
    EXPECT_NE(log.find("PrimitiveRenderer : vertex buffer full"), std::string::npos) << log;
    // Two primitives were dropped, the fifth rectangle and the line, yet a search from just past
    // the first message must find no second one.
    EXPECT_EQ(log.find("PrimitiveRenderer", log.find("PrimitiveRenderer") + 1), std::string::npos) << log;
}

TEST_F(PrimitiveBatcherTest, AFullBatchTableDropsTheRestOfTheFrame)
{
    testing::internal::CaptureStderr();
    // Four batches fit; the fifth change cannot open one.
    for (int i = 0; i < 4; ++i) {
        // The values 1 to 4 each differ from the one before, and from the default 0 at the start,
        // so each pass opens a batch.
        batcher.setBlendMode(i + 1);
        line();
    }
    batcher.setBlendMode(0);
    line();
    batcher.setBlendMode(4); // back to the last batch's value: still dropped
    line();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(batcher.batchCount(), 4);
    EXPECT_EQ(batcher.batch(4).blendMode, 4);
    // One and not two: after a refused change primitives are dropped until restart, even when the
    // state matches the last batch again.
    EXPECT_EQ(batcher.batch(4).primitiveCount, 1);
    EXPECT_NE(log.find("batch table full"), std::string::npos) << log;

    batcher.restart(vertices.data());
    line();
    EXPECT_EQ(batcher.batchCount(), 1) << "the next frame starts over";
}

} // namespace
