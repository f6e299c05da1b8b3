#include "FakeDrawServices.h"
#include "RecordingManager.h"

#include "picture/batch/Batch.h"
#include "picture/container/Texture.h"
#include "picture/draw/Material.h"
#include "picture/manager/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Picture::Batch;
using Picture::DrawQueueSet;
using Picture::DrawState;
using Picture::Manager;

// Batches drawn through the picture manager over the recording device.
class DrawingTest : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        FakeDrawServices::reset();
        manager = Manager::create(800, 600);
        ASSERT_NE(manager, nullptr);
        manager->setFade(0);
        takeCalls();
    }
    void TearDown() override
    {
        Manager::destroy();
        RecordingManager::TearDown();
    }

    // A batch of n triangles over three vertices.
    static std::unique_ptr<Batch> batch(int32_t triangles)
    {
        std::vector<Picture::ShapeBuilder::Vertex> vertices(3);
        std::vector<int32_t> indices(static_cast<size_t>(triangles) * 3);
        for (size_t i = 0; i < indices.size(); ++i) {
            indices[i] = static_cast<int32_t>(i % 3);
        }
        auto made = std::make_unique<Batch>();
        made->build(vertices.data(), 3, indices.data(), static_cast<int32_t>(indices.size()));
        return made;
    }

    // The indexed draws since the last look, as "first index, triangles".
    std::vector<std::string> drawn()
    {
        std::vector<std::string> draws;
        for (const std::string& call : takeCalls()) {
            if (call.rfind("DrawIndexedPrimitive", 0) == 0) {
                // kind, base vertex, min index, vertex count, then the range.
                size_t at = 0;
                for (int field = 0; field < 5; ++field) {
                    at = call.find(' ', at) + 1;
                }
                draws.push_back(call.substr(at));
            }
        }
        return draws;
    }

    Manager* manager = nullptr;
};

void expectCorners(const Batch& quad, const float (*expected)[4], float z, float nz, uint32_t colour)
{
    Batch& unlocked = const_cast<Batch&>(quad);
    Tarvik::Graphics::Vertex* v = unlocked.geometry.vertices.lock();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0] * 0.0025f) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1] * 0.0025f) << i;
        EXPECT_FLOAT_EQ(v[i].z, z * 0.0025f) << i;
        EXPECT_EQ(v[i].w, 1.0f);
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].nz, nz);
        EXPECT_EQ(v[i].color, colour);
    }
    unlocked.geometry.vertices.unlock(&v);
}

} // namespace

TEST_F(DrawingTest, QuadsAreBuiltInWorldUnitsWithTheirTextureRectangle)
{
    // The manager's screen quad: a unit square, texture 0 .. 1, facing +z.
    const Batch& screen = manager->screenQuad();
    EXPECT_TRUE(screen.built);
    EXPECT_EQ(screen.geometry.triangleCount, 2);
    const float unit[4][4] = {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {-0.5f, -0.5f, 0, 1}};
    expectCorners(screen, unit, 0, 1, 0xffffffffu);
    Batch& unlocked = const_cast<Batch&>(screen);
    uint16_t* index = unlocked.geometry.indices.lock();
    EXPECT_EQ(std::vector<uint16_t>(index, index + 6), (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    unlocked.geometry.indices.unlock(&index);

    // On a texture of a declared 128 x 64 texels: inset by one texel,
    // flipped, moved to (100, -40) and twice as wide.
    Picture::Texture texture;
    texture.setDeclaredSize(128, 64);
    Batch sprite;
    sprite.texture = &texture;
    sprite.buildQuad(16, 8, 32, 16, 0x80ff0000, 100, 40, 20, 2, 1, true, true);
    const float inset[4][4] = {{68, -32, 17.f / 128, 9.f / 64},
                               {132, -32, 47.f / 128, 9.f / 64},
                               {132, -48, 47.f / 128, 23.f / 64},
                               {68, -48, 17.f / 128, 23.f / 64}};
    expectCorners(sprite, inset, 20, -1, 0x80ff0000u);
}

TEST_F(DrawingTest, TheStatesTriangleRangeStaysWithinTheBatch)
{
    std::unique_ptr<Batch> hundred = batch(100);
    ASSERT_EQ(hundred->geometry.triangleCount, 100);
    const struct {
        int32_t first;
        int32_t count;
        const char* drawn; // first index and triangles, or nothing
    } cases[] = {
        {0, -1, "0 100"}, {3, 2, "3 2"},     {297, 2, "297 1"},  {297, -1, "297 1"},
        {0, 0, nullptr},  {300, 5, nullptr}, {600, -1, nullptr}, {301, 1, nullptr},
    };
    int32_t triangles = 0;
    for (const auto& c : cases) {
        DrawState state;
        state.firstIndex = c.first;
        state.triangleCount = c.count;
        hundred->drawNow(nullptr, state);
        const std::vector<std::string> draws = drawn();
        if (!c.drawn) {
            EXPECT_TRUE(draws.empty()) << c.first << " " << c.count;
            continue;
        }
        EXPECT_EQ(draws, std::vector<std::string>{c.drawn}) << c.first << " " << c.count;
        triangles += std::stoi(std::string(c.drawn).substr(std::string(c.drawn).find(' ')));
    }
    EXPECT_EQ(manager->triangleCount(), triangles);
}

TEST_F(DrawingTest, NothingIsDrawnWhileSkippingOrWithoutTriangles)
{
    std::unique_ptr<Batch> quad = batch(2);
    manager->setSkipping(true);
    quad->drawNow(nullptr, DrawState());
    quad->draw(DrawState());
    manager->queues().flushAll();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(manager->triangleCount(), 0);
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::DEPTH_WRITE).count(), 0) << "flushed all the same";

    manager->setSkipping(false);
    Batch empty;
    empty.drawNow(nullptr, DrawState());
    empty.build(nullptr, 0, nullptr, 0);
    empty.draw(DrawState());
    manager->queues().flushAll();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(DrawingTest, TheStatesLayerFlagsChooseTheQueue)
{
    std::unique_ptr<Batch> quad = batch(2);
    const struct {
        bool background, frontEnd, depthWrite;
        int layer;
    } cases[] = {
        {true, false, false, DrawQueueSet::BACKGROUND},  {true, true, true, DrawQueueSet::BACKGROUND},
        {false, true, true, DrawQueueSet::FRONT_END},    {false, true, false, DrawQueueSet::FRONT_END},
        {false, false, true, DrawQueueSet::DEPTH_WRITE}, {false, false, false, DrawQueueSet::TRANSLUCENT},
    };
    for (const auto& c : cases) {
        DrawState state;
        state.background = c.background;
        state.frontEnd = c.frontEnd;
        state.depthWrite = c.depthWrite;
        quad->draw(state);
        for (int layer = 0; layer < DrawQueueSet::kLayerCount; ++layer) {
            EXPECT_EQ(manager->queues().queue(layer).count(), layer == c.layer ? 1 : 0)
                << c.background << c.frontEnd << c.depthWrite << " in " << layer;
        }
        manager->queues().flushAll();
    }
    EXPECT_TRUE(drawn().size() == std::size(cases));
}

TEST_F(DrawingTest, QueuesDrawInLayerOrderAndKeepTheirBuffers)
{
    // Batch k of k + 1 triangles is queued into layer k, the front end first;
    // the batches go before their draws are flushed.
    const struct {
        bool background, frontEnd, depthWrite;
    } layers[] = {{true, false, true}, {false, false, true}, {false, false, false}, {false, true, false}};
    for (int k = 3; k >= 0; --k) {
        DrawState state;
        state.background = layers[k].background;
        state.frontEnd = layers[k].frontEnd;
        state.depthWrite = layers[k].depthWrite;
        batch(k + 1)->draw(state);
        batch(k + 1)->draw(state);
    }
    manager->queues().flush(false, true, false, true);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"0 2", "0 2", "0 4", "0 4"}));
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::FRONT_END).count(), 0);
    manager->drawLayers();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"0 1", "0 1", "0 3", "0 3"}));
    // Queued again and left for the manager's end to let go.
    batch(1)->draw(DrawState());
}

TEST_F(DrawingTest, BatchesComposeTheirMaterialAndQueueUnlessImmediate)
{
    Tarvik::Graphics::ManagerImpl& impl = *Tarvik::Graphics::gManagerImpl;
    std::unique_ptr<Batch> quad = batch(2);
    Picture::Material material;
    material.setBlendMode(2);
    material.surface.transparency = 0.5f;
    quad->material = &material;
    DrawState state;
    state.surface.transparency = 0.5f;
    state.setPosition(400, 0, 0);
    quad->draw(state);
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::TRANSLUCENT).count(), 1) << "blend 2 writes no depth";
    EXPECT_TRUE(drawn().empty());
    manager->queues().flushAll();
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_FLOAT_EQ(impl.mDiffuseColor.w, 0.25f);
    EXPECT_FALSE(impl.mDepthWrite);
    EXPECT_EQ(impl.mWorldMatrix, state.world);
    EXPECT_EQ(impl.mProjectionViewMatrix, manager->projectionViewMatrix());

    state.immediate = true;
    state.frontEnd = true;
    quad->draw(state);
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::FRONT_END).count(), 0);
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(impl.mProjectionViewMatrix, manager->frontEndMatrix());
}

TEST_F(DrawingTest, TheDrawPastAFullQueueIsDroppedAndLoggedOnceAFrame)
{
    std::unique_ptr<Batch> quad = batch(1);
    for (int i = 0; i <= Picture::DrawQueue::kCapacity; ++i) {
        quad->draw(DrawState());
    }
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::DEPTH_WRITE).count(), Picture::DrawQueue::kCapacity);
    testing::internal::CaptureStderr();
    manager->endFrame();
    manager->endFrame();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(drawn().size(), static_cast<size_t>(Picture::DrawQueue::kCapacity));
#ifndef NDEBUG
    EXPECT_NE(log.find("Picture::DrawQueue : 1 draws dropped"), std::string::npos) << log;
    EXPECT_EQ(log.find("dropped"), log.rfind("dropped")) << "once, in the frame that dropped: " << log;
#endif
}
