/*
 * Draws small batches and models through the picture manager and reads the device calls they
 * cause. A draw state picks one of four queues, where draws wait until a flush or the end of the
 * frame, unless the state is immediate or drawNow() is called. The first tests cover the batches:
 * their vertices, triangle ranges, queues, mirroring and negatives. The model tests then give each
 * batch its own triangle count, so that the recorded calls tell which parts were drawn and in
 * which order. Reading the calls also clears them, so each look covers what happened since the
 * last one.
 */
#include "FakeDrawServices.h"
#include "RecordingPicture.h"

#include "picture/batch/Batch.h"
#include "picture/container/Texture.h"
#include "picture/draw/Material.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Picture::Batch;
using Picture::DrawQueueSet;
using Picture::DrawState;
using Picture::Manager;
using Picture::Model;
using Tarvik::Math::Vector3;

// Batches drawn through the picture manager over the recording device.
class DrawingTest : public RecordingPicture {
protected:
    // A batch of n triangles over three vertices.
    static std::unique_ptr<Batch> batch(int32_t triangles)
    {
        // The indices repeat 0, 1, 2 for each triangle, so a batch of any size needs three
        // vertices, and the triangle count is what identifies it in the recorded calls.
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
        // Taking the calls empties the record, so a second look without new draws gives nothing.
        for (const std::string& call : takeCalls()) {
            if (call.rfind("DrawIndexedPrimitive", 0) == 0) {
                // kind, base vertex, min index, vertex count, then the range.
                size_t at = 0;
                // Five steps past a space skip the name and four fields, leaving for example "297
                // 1".
                for (int field = 0; field < 5; ++field) {
                    at = call.find(' ', at) + 1;
                }
                draws.push_back(call.substr(at));
            }
        }
        return draws;
    }

};

// Each expected row is x, y, u, v in model units and texture fractions, from the top left corner
// clockwise. Positions are stored in world units, hence the factor 0.0025.
void expectCorners(const Batch& quad, const float (*expected)[4], float z, float nz, uint32_t color)
{
    // Reading the vertices needs a lock, which a const batch does not offer; nothing is written
    // through it, and the buffer is unlocked again below.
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
        EXPECT_EQ(v[i].color, color);
    }
    unlocked.geometry.vertices.unlock(&v);
}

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
    // Corners 0, 2, 1 and 0, 3, 2 run counter-clockwise as seen from +z, in line with the normal.
    EXPECT_EQ(std::vector<uint16_t>(index, index + 6), (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    unlocked.geometry.indices.unlock(&index);

    // On a texture of a declared 128 x 64 texels: inset by one texel,
    // flipped, moved to (100, -40) and twice as wide.
    Picture::Texture texture;
    // Texture coordinates are divided by the declared size, so no image has to be loaded.
    texture.setDeclaredSize(128, 64);
    Batch sprite;
    sprite.texture = &texture;
    // The width 32 doubles to 64 around x 100, giving 68 to 132; the height 16 around y -40 gives
    // -32 to -48. The inset takes one texel off each side: u runs from 16 + 1 = 17 to 48 - 1 = 47
    // over 128, v from 9 to 23 over 64.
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
    // The batch has 300 indices. A start at 297 leaves one triangle, so a count of 2 is cut to 1,
    // and -1 means the rest of the batch. A count of 0, or a start at 300 or beyond, makes no
    // device call at all.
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
        // The text from the space on is " 100" or the like; stoi skips the leading space.
        triangles += std::stoi(std::string(c.drawn).substr(std::string(c.drawn).find(' ')));
    }
    // The manager counts the triangles after the cut, 100 + 2 + 1 + 1 = 104, not those asked for.
    EXPECT_EQ(manager->triangleCount(), triangles);
}

TEST_F(DrawingTest, NothingIsDrawnWhileSkippingOrWithoutTriangles)
{
    std::unique_ptr<Batch> quad = batch(2);
    // Skipping holds back both ways to draw, the direct one and the queued one, and a flush still
    // leaves the queue empty.
    manager->setSkipping(true);
    quad->drawNow(nullptr, DrawState());
    quad->draw(DrawState());
    manager->queues().flushAll();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(manager->triangleCount(), 0);
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::DEPTH_WRITE).count(), 0) << "flushed all the same";

    manager->setSkipping(false);
    // Two kinds of empty batch: one that was not built yet, and one built from null arrays of
    // length zero. Neither may reach the device.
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
    // Background goes before front end, and front end before depth writing. The depth flag decides
    // between the two remaining queues and nothing else.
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
        // Emptying the queues here keeps this draw out of the counts of the next case.
        manager->queues().flushAll();
    }
    // The calls were not read inside the loop, so the six draws of the table are still in the
    // record.
    EXPECT_TRUE(drawn().size() == std::size(cases));
}

TEST_F(DrawingTest, QueuesDrawInLayerOrderAndKeepTheirBuffers)
{
    // Batch k of k + 1 triangles is queued into layer k, the front end first;
    // the batches go before their draws are flushed.
    const struct {
        bool background, frontEnd, depthWrite;
    } layers[] = {{true, false, true}, {false, false, true}, {false, false, false}, {false, true, false}};
    // Queuing from the last layer to the first makes sure that the order seen below comes from the
    // layers, not from the order of the draw calls.
    for (int k = 3; k >= 0; --k) {
        DrawState state;
        state.background = layers[k].background;
        state.frontEnd = layers[k].frontEnd;
        state.depthWrite = layers[k].depthWrite;
        // The batch is a temporary and dies at the end of this statement, so the queue has to hold
        // on to its buffers until the flush.
        batch(k + 1)->draw(state);
        batch(k + 1)->draw(state);
    }
    // The four flags stand for the layers in drawing order. The second and fourth are flushed
    // here, giving 2 and 4 triangles; the other two stay queued until drawLayers().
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
    // The state alone would go to the depth-writing queue. The queue is chosen after the material
    // is composed, whose blend mode 2 turns depth writing off.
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
    // The transparencies of state and material multiply, 0.5 * 0.5, and reach the device as the
    // alpha of the diffuse colour.
    EXPECT_FLOAT_EQ(impl.mDiffuseColor.w, 0.25f);
    EXPECT_FALSE(impl.mDepthWrite);
    EXPECT_EQ(impl.mWorldMatrix, state.world);
    EXPECT_EQ(impl.mProjectionViewMatrix, manager->projectionViewMatrix());

    // An immediate draw bypasses the queue, so its call is there without a flush. The front end
    // has a projection of its own, which has to be set on this path too.
    state.immediate = true;
    state.frontEnd = true;
    quad->draw(state);
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::FRONT_END).count(), 0);
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(impl.mProjectionViewMatrix, manager->frontEndMatrix());
}

TEST_F(DrawingTest, AMirroredDrawCullsTheOtherFace)
{
    Tarvik::Graphics::ManagerImpl& impl = *Tarvik::Graphics::gManagerImpl;
    std::unique_ptr<Batch> quad = batch(2);
    Picture::Material mirror;
    mirror.reverseX = true;
    // The state mirrors y and the material x. One mirror swaps the culled face; two restore it
    // even though they lie on different axes.
    const struct {
        bool stateReversed, materialReversed;
        unsigned cull;
    } cases[] = {
        {false, false, platform::gpu::CULLMODE_CW},
        {true, false, platform::gpu::CULLMODE_CCW},
        {false, true, platform::gpu::CULLMODE_CCW},
        {true, true, platform::gpu::CULLMODE_CW},
    };
    for (const auto& c : cases) {
        quad->material = c.materialReversed ? &mirror : nullptr;
        DrawState state;
        state.reverseY = c.stateReversed;
        state.immediate = true;
        quad->draw(state);
        EXPECT_EQ(drawn().size(), 1u);
        EXPECT_EQ(impl.mCullMode, c.cull) << c.stateReversed << c.materialReversed;
    }
}

TEST_F(DrawingTest, ANegativeDrawIsInvertedAlone)
{
    // The screen quad's two triangles inverse-multiply the screen before the
    // draw and after it.
    std::unique_ptr<Batch> single = batch(1);
    DrawState state;
    state.negative = true;
    single->drawNow(nullptr, state);
    // The outer pairs are the screen quad and the middle one is the batch. The passes around it
    // count as triangles as well: 2 + 1 + 2 = 5.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"0 2", "0 1", "0 2"}));
    EXPECT_EQ(manager->triangleCount(), 5);
    // Index 3 is the end of a batch of one triangle, so the range is empty and the two screen
    // passes have to be left out with it.
    state.firstIndex = 3;
    single->drawNow(nullptr, state);
    EXPECT_TRUE(drawn().empty()) << "nothing to invert around";
}

// A screen that draws too much overflows its queue every frame: the log hears
// of it once for each queue, not once a frame.
TEST_F(DrawingTest, TheDrawPastAFullQueueIsDroppedAndLoggedOnceForEachQueue)
{
    std::unique_ptr<Batch> quad = batch(1);
    DrawState frontEnd;
    frontEnd.frontEnd = true;
    // Fills one queue to its capacity and adds the given number of draws, which are to be dropped.
    auto overflow = [&](const DrawState& state, int extra) {
        for (int i = 0; i < Picture::DrawQueue::kCapacity + extra; ++i) {
            quad->draw(state);
        }
    };
    overflow(DrawState(), 1);
    EXPECT_EQ(manager->queues().queue(DrawQueueSet::DEPTH_WRITE).count(), Picture::DrawQueue::kCapacity);
    // The capture starts after the first overflow and still has to see its message, since dropped
    // draws are reported at the end of the frame and not while drawing.
    testing::internal::CaptureStderr();
    manager->endFrame();
    manager->endFrame();
    // This queue has already been reported, so its later overflows stay silent; the front end
    // queue below still has its one report to make.
    overflow(DrawState(), 2);
    manager->endFrame();
    overflow(frontEnd, 3);
    overflow(DrawState(), 1);
    manager->endFrame();
    const std::string log = testing::internal::GetCapturedStderr();
    // The four overflows each leave one full queue to draw, because the end of a frame empties the
    // queues. The extra draws are missing from the total.
    EXPECT_EQ(drawn().size(), static_cast<size_t>(Picture::DrawQueue::kCapacity) * 4);
#ifndef NDEBUG
    // The messages are checked in debug builds alone. Each search starts from the previous find,
    // so the order of the lines counts too.
    const std::string lines[] = {"Picture::DrawQueue : 1 draws dropped, the depth-writing queue full",
                                 "Picture::DrawQueue : 3 draws dropped, the front end queue full"};
    std::size_t at = 0;
    for (const std::string& line : lines) {
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in " << log;
    }
    // Counting the prefix catches repeated or additional messages that the search above would pass
    // over.
    int said = 0;
    for (std::size_t line = log.find("Picture::DrawQueue"); line != std::string::npos;
         line = log.find("Picture::DrawQueue", line + 1)) {
        ++said;
    }
    EXPECT_EQ(said, 2) << log;
#endif
}

namespace {

// Models over batches that tell themselves apart by their triangle counts:
// batch k has k + 1 triangles.
class ModelDrawingTest : public DrawingTest {
protected:
    void TearDown() override
    {
        // The models point to batches that mBatches owns, so they go first, and the batches go
        // before the base class takes down what they were drawn with.
        mModels.clear();
        mBatches.clear();
        DrawingTest::TearDown();
    }

    Batch* numbered()
    {
        // The number of a batch is its place in mBatches: the fourth one is number 3 and has four
        // triangles.
        mBatches.push_back(batch(static_cast<int32_t>(mBatches.size()) + 1));
        return mBatches.back().get();
    }

    Model* model(Batch* drawn = nullptr)
    {
        // The vector holds pointers, so a returned model keeps its address while more are added.
        mModels.push_back(std::make_unique<Model>());
        Model* m = mModels.back().get();
        if (drawn) {
            m->batches.setSize(1);
            *m->batches.element(0) = drawn;
        }
        return m;
    }

    static void setCircuit(Model& owner, int32_t index, const std::vector<std::pair<Model*, int32_t>>& frames)
    {
        // The owner's circuits have to be sized before this call. A frame's delay is how long it
        // shows in the model's local time.
        Picture::Circuit& circuit = *owner.circuits.element(index);
        circuit.owner = &owner;
        circuit.frames.setSize(static_cast<int32_t>(frames.size()));
        for (size_t i = 0; i < frames.size(); ++i) {
            circuit.frames.element(static_cast<int32_t>(i))->model = frames[i].first;
            circuit.frames.element(static_cast<int32_t>(i))->delay = frames[i].second;
        }
    }

    // The numbers of the batches queued since the last look, in order.
    std::vector<int> queued()
    {
        // Default states go into a single queue, which keeps the order of the draws. The triangle
        // count less one gives back the number of the batch.
        manager->queues().flushAll();
        std::vector<int> numbers;
        for (const std::string& range : drawn()) {
            numbers.push_back(std::stoi(range.substr(range.find(' ') + 1)) - 1);
        }
        return numbers;
    }

    // The camera at the azimuth (degrees), 30 degrees above the target at
    // the origin, settled.
    void lookFrom(float azimuth)
    {
        Picture::Camera& camera = manager->camera();
        // Without the snap the camera could still be on its way to the azimuth when it is read;
        // beginFrame() makes the new angle take effect.
        camera.snapNextChange();
        camera.azimuth.setTarget(azimuth);
        manager->beginFrame();
    }

    std::vector<std::unique_ptr<Batch>> mBatches;
    std::vector<std::unique_ptr<Model>> mModels;
};

} // namespace

TEST_F(ModelDrawingTest, WhatIsDrawnFollowsTheLocalTimeAndTheNextChain)
{
    // Batches 0 .. 2 are the frames', 3 a sub-model's, 4 the model's own.
    Model* frames[3] = {model(numbered()), model(numbered()), model(numbered())};
    Model* sub = model(numbered());
    Model* m = model(numbered());
    // Local time is the time given times 0.5 plus 10. Time -21 gives -0.5, before the start, so
    // nothing is drawn; -20 gives 0 and the first frame.
    m->speed = 0.5f;
    m->count = 10;
    m->circuits.setSize(1);
    // The frames start at local times 0, 10 and 30, that is at the times -20, 0 and 40. The last
    // one has delay 0 and stays, even at a time of a million.
    setCircuit(*m, 0, {{frames[0], 10}, {frames[1], 20}, {frames[2], 0}});
    m->subModels.setSize(1);
    *m->subModels.element(0) = sub;
    // A (batch 5, delay 60) hands over to B (batch 6, delay 30); L (batch 7)
    // plays itself again every 60 frames.
    Model* a = model(numbered());
    Model* b = model(numbered());
    a->delay = 60;
    a->next = b;
    b->delay = 30;
    Model* loop = model(numbered());
    loop->delay = 60;
    loop->next = loop;

    // A part's place in the lists is its place in the drawing: the frame, then the sub-model, then
    // the model's own batch. At 75 the second model of the chain is 15 into its 30. At 90 the
    // chain is over and the result is 1; at 120 two spans of 30 have passed and it is 2. The loop
    // does not finish.
    const struct {
        const Model* model;
        float time;
        std::vector<int> drawn;
        int32_t finished;
    } cases[] = {
        {m, -21, {}, 0},     {m, -20, {0, 3, 4}, 0}, {m, 0, {1, 3, 4}, 0},  {m, 20, {1, 3, 4}, 0},
        {m, 40, {2, 3, 4}, 0}, {m, 1e6f, {2, 3, 4}, 0}, {a, 0, {5}, 0},    {a, 59, {5}, 0},
        {a, 75, {6}, 0},     {a, 90, {}, 1},         {a, 120, {}, 2},      {loop, 150, {7}, 0},
    };
    for (const auto& c : cases) {
        c.model->draw(DrawState(), c.time);
        EXPECT_EQ(queued(), c.drawn) << c.time;
        EXPECT_EQ(c.model->isFinished(c.time), c.finished) << c.time;
    }

    // A model among its own parts, named twice (which would branch out twice
    // per level) and as a frame, is drawn once, not again inside itself; a
    // part that differs is drawn beside it.
    Model* selfish = model(numbered());
    Model* beside = model(numbered());
    selfish->subModels.setSize(3);
    *selfish->subModels.element(0) = selfish;
    *selfish->subModels.element(1) = beside;
    *selfish->subModels.element(2) = selfish;
    selfish->circuits.setSize(1);
    setCircuit(*selfish, 0, {{selfish, 0}});
    selfish->draw(DrawState(), 0);
    EXPECT_EQ(queued(), (std::vector<int>{9, 8}));
}

TEST_F(ModelDrawingTest, TheCircuitFollowsTheSideTheCameraSees)
{
    Model* m = model();
    m->circuits.setSize(4);
    for (int32_t i = 0; i < 4; ++i) {
        // The model has no batch of its own, so the batch numbers 0 to 3 match the circuit
        // indices.
        setCircuit(*m, i, {{model(numbered()), 0}});
    }
    // The sectors of four circuits meet on the model's axes: the camera
    // looks from between them.
    const struct {
        float azimuth;
        int circuit;
    } sides[] = {{315, 0}, {225, 1}, {135, 2}, {45, 3}};
    for (const auto& side : sides) {
        lookFrom(side.azimuth);
        EXPECT_EQ(m->chooseCircuit(DrawState()), m->circuits.element(side.circuit)) << side.azimuth;
        m->draw(DrawState(), 0);
        EXPECT_EQ(queued(), std::vector<int>{side.circuit}) << side.azimuth;
    }

    // Turned a quarter about z, the model shows a camera at 45 degrees the
    // side it shows one at 315 unturned.
    lookFrom(45);
    DrawState turned;
    Picture::Transform quarter;
    quarter.rotation.set(0, 0, 90);
    turned.setTransform(quarter);
    // The model's turn is taken off the camera's azimuth: 45 - 90 is -45, the same as 315.
    EXPECT_EQ(m->chooseCircuit(turned), m->circuits.element(0));
    // Beyond the far plane the first circuit shows; a flat front-end model
    // always shows the circuit of angle 90.
    DrawState far;
    far.setPosition(-400000, -400000, 0);
    EXPECT_EQ(m->chooseCircuit(far), m->circuits.element(0));
    DrawState frontEnd;
    frontEnd.frontEnd = true;
    EXPECT_EQ(m->chooseCircuit(frontEnd), m->circuits.element(1));

    // With one circuit there is nothing to choose, and a model without circuits gives null, which
    // a caller has to expect.
    Model one;
    one.circuits.setSize(1);
    EXPECT_EQ(one.chooseCircuit(DrawState()), one.circuits.element(0));
    EXPECT_EQ(Model().chooseCircuit(DrawState()), nullptr);
}

TEST_F(ModelDrawingTest, LooksComposeMaterialsThenAnimations)
{
    // The material is declared before the model that points to it, so it outlives the model.
    Picture::Material material;
    material.surface.transparency = 0.5f;
    SharedPtr<Picture::Animation> animation;
    animation.reset(new Picture::Animation);
    animation->transparency.setConstant(0.5f);
    animation->emission.setConstant(Vector3(0.25f, 0, 0));
    animation->position.setConstant(Vector3(400, 0, 0));
    Model m;
    m.materials.setSize(1);
    *m.materials.element(0) = &material;
    m.animations.setSize(2);
    *m.animations.element(0) = animation;
    *m.animations.element(1) = animation;

    DrawState state;
    // The result counts the two animations and leaves out the material. The same animation listed
    // twice is applied twice.
    EXPECT_EQ(m.applyLooks(state, 0), 2);
    // The material and both animations multiply, 0.5 * 0.5 * 0.5, while emission adds up to 0.25 +
    // 0.25 and the two moves of 400 to 800.
    EXPECT_FLOAT_EQ(state.surface.transparency, 0.125f);
    EXPECT_FLOAT_EQ(state.surface.emission.x, 0.5f);
    EXPECT_FLOAT_EQ(state.surface.ambient.x, 1.0f);
    EXPECT_FLOAT_EQ(state.localToWorld(Vector3(0, 0, 0)).x, 800.0f);
}

} // namespace
