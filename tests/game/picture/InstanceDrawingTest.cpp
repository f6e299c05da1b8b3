/*
 * Draws instance pools and scene sets through a real picture manager and reads the results from
 * the recorded device calls. The fixture builds models whose triangle count is their identity, so
 * a list such as {1, 5} names which models were drawn and in what order. A test draws, then calls
 * drawn, which flushes the manager's queues and consumes the recorded calls. The fixture owns the
 * models and batches, and pools and scenes local to a test are gone before it lets them go.
 */
#include "FakeDrawServices.h"
#include "FakeSceneServices.h"
#include "RecordingManager.h"

#include "picture/batch/Batch.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"
#include "picture/scene/SceneSet.h"
#include "picture/shape/ShapeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Picture::Batch;
using Picture::Instance;
using Picture::InstancePool;
using Picture::Model;

// Instances and scene sets drawn through the picture manager over the
// recording device. Every model draws one batch that tells itself apart by
// its triangle count: model k draws k triangles.
class DrawnPictures : public RecordingManager {
protected:
    // The device comes first, since the picture manager is created over it, and the registry must
    // exist before a test builds a pool. The last step discards the calls made during setup, so
    // the first drawn sees only the test's own.
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        FakeDrawServices::reset();
        FakeSceneServices::reset();
        manager = Picture::Manager::create(800, 600);
        ASSERT_NE(manager, nullptr);
        InstancePool::createRegistry();
        takeCalls();
    }
    // Takes things down against the order of setup: models go before the batches they point to,
    // and both before the manager and the device.
    void TearDown() override
    {
        mModels.clear();
        mBatches.clear();
        Picture::Manager::destroy();
        RecordingManager::TearDown();
    }

    Model* model(int32_t triangles)
    {
        std::vector<Picture::ShapeBuilder::Vertex> vertices(3);
        // Three vertices serve for any count, as the indices just repeat 0, 1, 2: model(2) has six
        // indices and so two triangles.
        std::vector<int32_t> indices(static_cast<size_t>(triangles) * 3);
        for (size_t i = 0; i < indices.size(); ++i) {
            indices[i] = static_cast<int32_t>(i % 3);
        }
        mBatches.push_back(std::make_unique<Batch>());
        mBatches.back()->build(vertices.data(), 3, indices.data(), static_cast<int32_t>(indices.size()));
        mModels.push_back(std::make_unique<Model>());
        // The caller gets a plain pointer; the fixture stays the owner until TearDown.
        Model* m = mModels.back().get();
        m->batches.setSize(1);
        *m->batches.element(0) = mBatches.back().get();
        return m;
    }

    // The triangle counts of the draws since the last look, in order.
    std::vector<int> drawn()
    {
        // Draws may still wait in the queues; without the flush they would be missing here and
        // turn up in a later look.
        manager->queues().flushAll();
        std::vector<int> counts;
        for (const std::string& call : takeCalls()) {
            // rfind with position 0 matches only at the start of the text. The triangle count is
            // the last number of the call, after its final space.
            if (call.rfind("DrawIndexedPrimitive", 0) == 0) {
                counts.push_back(std::stoi(call.substr(call.rfind(' ') + 1)));
            }
        }
        return counts;
    }

    // Reads the device manager's current diffuse colour, so it tells about the latest draw only.
    static float drawnTransparency() { return Tarvik::Graphics::gManagerImpl->mDiffuseColor.w; }

    Picture::Manager* manager = nullptr;
    std::vector<std::unique_ptr<Batch>> mBatches;
    std::vector<std::unique_ptr<Model>> mModels;
};

TEST_F(DrawnPictures, APoolDrawsTheShownInstancesWithModels)
{
    InstancePool pool(8);
    Instance* shown = pool.create(model(1), 0);
    Instance* waiting = pool.create(model(2), 0);
    // A time below 0 means not started yet, so the instance is not shown.
    waiting->setTime(-1.0f);
    pool.create(model(3), 0)->setVisible(false);
    pool.create(model(4), 0)->attachTo(waiting, false, false); // its parent is not shown
    pool.create(nullptr, 0);
    Instance* child = pool.create(model(5), 0);
    child->attachTo(shown, false, false);
    shown->position.setValueXYZ(400.0f, 0.0f, 0.0f);
    child->position.setValueXYZ(0.0f, 400.0f, 0.0f);

    pool.draw();
    // Models 2 to 4 are each ruled out for a reason of their own, and the slot without a model has
    // nothing to draw. The parentheses keep the comma of the list from splitting the macro's
    // arguments.
    EXPECT_EQ(drawn(), (std::vector<int>{1, 5}));
    EXPECT_NEAR(child->worldPosition().x, 400.0f, 1e-3f);
    EXPECT_NEAR(child->worldPosition().y, 400.0f, 1e-3f);

    // A dead slot draws nothing, even drawn by itself.
    shown->release();
    // The child was attached without the right to survive, so it died with its parent and the pool
    // has nothing left to draw.
    shown->draw();
    pool.draw();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(DrawnPictures, AnAttachmentAppliesFromTheDrawAfterItsDelay)
{
    SharedPtr<Picture::Animation> half;
    half.reset(new Picture::Animation());
    half->transparency.setConstant(0.5f);
    InstancePool pool(2);
    Instance* instance = pool.create(model(1), 0);
    instance->baseState.immediate = true;
    instance->alpha.setValue(0.8f);
    // The attachment's time starts at -2 and each update adds 1. The draws see it at -2, -1 and 0,
    // and only the third applies it: 0.8 * 0.5 = 0.4.
    instance->addAnimation(half, 2.0f);

    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        pool.draw();
        ASSERT_EQ(drawn().size(), 1u);
        seen.push_back(drawnTransparency());
        pool.update(0);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0.8f);
    EXPECT_FLOAT_EQ(seen[1], 0.8f);
    EXPECT_FLOAT_EQ(seen[2], 0.4f);
}

TEST_F(DrawnPictures, AScenePlaysEachModelFromItsStartUntilItsLimit)
{
    SceneSet scene;
    Model* late = model(1);
    late->delay = 5.0f; // ends 5 frames into its own time
    // The last two arguments are the start frame and the limit. With limit 0 the model's own end
    // counts, so this one plays from 100 until 100 + 5 = 105, while the brief one stops at 50.
    scene.addModel(late, "late", 100.0f, 0.0f);
    scene.addModel(model(2), "brief", 0.0f, 50.0f);

    scene.draw(Picture::DrawState(), 49.0f);
    EXPECT_EQ(drawn(), std::vector<int>{2});
    scene.draw(Picture::DrawState(), 99.0f); // before its start: its time is negative
    EXPECT_EQ(drawn(), std::vector<int>{});
    EXPECT_EQ(scene.placedCount(), 1) << "the brief one has reached its limit";
    // Frame 104 is the model's own time 4, still before its end; at 105 it reaches 5 and is no
    // longer drawn.
    scene.draw(Picture::DrawState(), 104.0f);
    EXPECT_EQ(drawn(), std::vector<int>{1});
    scene.draw(Picture::DrawState(), 105.0f);
    EXPECT_EQ(drawn(), std::vector<int>{});
}

} // namespace
