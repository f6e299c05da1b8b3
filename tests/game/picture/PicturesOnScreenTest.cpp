#include "FakeDrawServices.h"
#include "OnScreen.h"

#include "foundation/configuration/Configuration.h"
#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Material.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"
#include "picture/shape/ShapeBuilder.h"

#include "Tarvik/Graphics/Manager.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

using Tarvik::Math::Vector3;

// Pictures as the player sees them, through the picture manager's frame on
// the OpenGL device. The camera is the manager's own at rest: looking at the
// origin from 30 degrees up, about 524 game units seen from top to bottom.
class PicturesOnScreen : public PictureOnScreen {
protected:
    // One sub-step begun with the fade cleared; draws take the lights' levels
    // as the manager holds them.
    Picture::Manager& beginFrame()
    {
        Picture::Manager& manager = *Picture::Manager::instance();
        manager.setFade(0);
        manager.beginFrame();
        for (int32_t i = 0; i < Picture::Manager::kLightCount; ++i) {
            FakeDrawServices::setLightIntensity(i, manager.light(i).effectiveIntensity());
        }
        return manager;
    }

    static void buildShape(Picture::Batch& batch, void (*shape)(Picture::ShapeBuilder&, const Picture::ShapeParameters&),
                           float size)
    {
        Picture::ShapeBuilder builder(Picture::ShapeBuilder::kDocumentCapacity, 4 * Picture::ShapeBuilder::kDocumentCapacity);
        Picture::ShapeParameters parameters;
        parameters.size.set(size, size, size);
        shape(builder, parameters);
        ASSERT_FALSE(builder.overflowed());
        batch.buildFromShape(builder);
    }
};

TEST_F(PicturesOnScreen, ALitSphereShadedPerVertexAndPerPixel)
{
    start(64, 48);
    FakeDrawServices::reset();
    Picture::Batch sphere;
    buildShape(sphere, [](Picture::ShapeBuilder& b, const Picture::ShapeParameters& p) { b.addSphere(p, 0, 180); },
               320.0f);
    // The key light from the upper left and the orange under light; only
    // per-pixel lighting has the highlight.
    Picture::DrawState state;
    state.lights[0] = true;
    state.lights[1] = true;
    state.surface.ambient.set(0.1f, 0.1f, 0.15f);
    state.surface.diffuse.set(0.6f, 0.8f, 1.0f);
    state.surface.specular.set(0.8f, 0.8f, 0.8f);
    state.surface.sharpness = 12.0f;
    struct Mode {
        int32_t pixelShader;
        const char* reference;
    };
    for (const Mode& mode : {Mode{0, "sphere-per-vertex.ppm"}, Mode{1, "sphere-per-pixel.ppm"}}) {
        SCOPED_TRACE(mode.reference);
        Configuration::instance().pixelShader.setValue(mode.pixelShader);
        beginFrame();
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        graphics.beginDraw();
        sphere.drawNow(nullptr, state);
        std::vector<std::uint32_t> pixels = capture();
        graphics.endDraw();
        expectLooksLike(pixels, mode.reference, 6);
    }
}

TEST_F(PicturesOnScreen, AFrontEndRectangleCoversTheModelQueuedAfterIt)
{
    start(64, 48);
    FakeDrawServices::reset();
    Picture::Batch cube;
    buildShape(cube, [](Picture::ShapeBuilder& b, const Picture::ShapeParameters& p) { b.addCube(p, true, true); },
               220.0f);
    Picture::Batch rectangle;
    rectangle.buildQuad(0, 0, 1, 1, 0xff3070d0u, 0, 0, 0, 240, 120, false, false);

    Picture::Manager& manager = beginFrame();
    // Virtual-screen units: right of and below the centre, over a corner of
    // the cube. Translucent, so it writes no depth: only the order of the
    // queues puts it over the cube, which shows through it.
    Picture::DrawState frontEnd;
    frontEnd.frontEnd = true;
    frontEnd.setBlendMode(1);
    frontEnd.surface.transparency = 0.75f;
    frontEnd.setPosition(150, -90, 0);
    rectangle.draw(nullptr, frontEnd);
    Picture::DrawState model;
    model.lights[0] = true;
    model.surface.ambient.set(0.25f, 0.25f, 0.25f);
    model.surface.diffuse.set(1.0f, 0.8f, 0.5f);
    Picture::Transform turn;
    turn.rotation.set(0, 0, 30);
    model.setTransform(turn);
    cube.draw(nullptr, model);

    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager.endFrame();
    std::vector<std::uint32_t> pixels = capture();
    graphics.endDraw();
    expectLooksLike(pixels, "front-end-over-model.ppm", 6);
}

// The field draws the player once more, blended, without the depth test and
// at half opacity, so that it shows through walls. In the open that draw
// lies over the player itself: the player stays opaque over the floor, and
// what is drawn after it keeps its light.
TEST_F(PicturesOnScreen, ASilhouetteOverTheModelItselfChangesNothing)
{
    start(64, 48);
    FakeDrawServices::reset();
    Picture::Batch floor;
    floor.buildQuad(0, 0, 1, 1, 0xff406080u, 0, 0, 0, 600, 600, false, false);
    Picture::Batch cube;
    buildShape(cube, [](Picture::ShapeBuilder& b, const Picture::ShapeParameters& p) { b.addCube(p, true, true); },
               120.0f);

    // Side by side, standing on the floor.
    const auto lit = [](float y, float red, float green, float blue) {
        Picture::DrawState state;
        state.lights[0] = true;
        state.lights[1] = true;
        state.surface.ambient.set(0.2f, 0.2f, 0.2f);
        state.surface.diffuse.set(red, green, blue);
        Picture::Transform place;
        place.position.set(0, y, 60);
        place.rotation.set(0, 0, 30);
        state.setTransform(place);
        return state;
    };
    const Picture::DrawState player = lit(-90, 1.0f, 0.7f, 0.4f);
    const Picture::DrawState chest = lit(90, 0.5f, 0.9f, 0.5f);
    Picture::DrawState ground;
    ground.lights[0] = true;
    ground.surface.ambient.set(0.3f, 0.3f, 0.3f);

    // The lights the manager sets in a sub-step reach the device in the next.
    beginFrame();
    for (bool withSilhouette : {false, true}) {
        SCOPED_TRACE(withSilhouette ? "with the silhouette" : "without it");
        Picture::Manager& manager = beginFrame();
        floor.draw(nullptr, ground);
        cube.draw(nullptr, player);
        if (withSilhouette) {
            Picture::DrawState silhouette = player;
            silhouette.setBlendMode(1);
            silhouette.depthTest = false;
            silhouette.surface.transparency = 0.5f;
            cube.draw(nullptr, silhouette);
        }
        cube.draw(nullptr, chest);
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        graphics.beginDraw();
        manager.endFrame();
        std::vector<std::uint32_t> pixels = capture();
        graphics.endDraw();
        expectLooksLike(pixels, "silhouette-over-model.ppm", 6);
    }
}

// The field's player is a model of parts drawn one after the other, drawn
// as it is and then seen through. In the open that changes nothing, though
// its far part, drawn after its near part, lies partly behind it; behind a
// wall the far part and the near part show through it.
TEST_F(PicturesOnScreen, AModelSeenThroughShowsBehindAWallButNotThroughItself)
{
    start(64, 48);
    FakeDrawServices::reset();
    Picture::Batch cube;
    buildShape(cube, [](Picture::ShapeBuilder& b, const Picture::ShapeParameters& p) { b.addCube(p, true, true); },
               80.0f);
    // The camera looks along -x: the near part stands at +x, the far part
    // behind it a little to the right (+y), the wall nearer still and
    // higher, over the near part's left half.
    const auto look = [](Picture::DrawState& state, float x, float y, float z, float red, float green, float blue) {
        state.lights[0] = true;
        state.surface.ambient.set(0.2f, 0.2f, 0.2f);
        state.surface.diffuse.set(red, green, blue);
        Picture::Transform place;
        place.position.set(x, y, z);
        state.setTransform(place);
    };
    Picture::Material nearLook;
    Picture::Material farLook;
    look(nearLook, 60, 0, 40, 1.0f, 0.3f, 0.2f);
    look(farLook, -60, 40, 40, 0.2f, 0.4f, 1.0f);
    Picture::Model nearPart;
    Picture::Model farPart;
    Picture::Model player;
    for (auto [part, material] : {std::pair{&nearPart, &nearLook}, std::pair{&farPart, &farLook}}) {
        part->materials.setSize(1);
        *part->materials.element(0) = material;
        part->batches.setSize(1);
        *part->batches.element(0) = &cube;
    }
    player.subModels.setSize(2);
    *player.subModels.element(0) = &nearPart;
    *player.subModels.element(1) = &farPart;
    Picture::DrawState wall;
    look(wall, 220, -30, 120, 0.6f, 0.6f, 0.6f);

    beginFrame();
    const auto seen = [&](bool walled, bool seenThrough) {
        Picture::Manager& manager = beginFrame();
        if (walled) {
            cube.draw(nullptr, wall);
        }
        const Picture::DrawState state;
        player.draw(state, 0.0f);
        if (seenThrough) {
            player.drawSeenThrough(state, 0.0f);
        }
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        graphics.beginDraw();
        manager.endFrame();
        std::vector<std::uint32_t> pixels = capture();
        graphics.endDraw();
        return pixels;
    };
    const auto differing = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int d = int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff);
                if (d > 6 || d < -6) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };
    EXPECT_EQ(differing(seen(false, false), seen(false, true)), 0) << "in the open";
    EXPECT_GE(differing(seen(true, false), seen(true, true)), 20) << "behind the wall";
}

} // namespace
