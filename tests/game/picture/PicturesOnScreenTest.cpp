#include "FakeDrawServices.h"
#include "OnScreen.h"

#include "foundation/configuration/Configuration.h"
#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"
#include "picture/manager/Manager.h"
#include "picture/shape/ShapeBuilder.h"

#include "Tarvik/Graphics/Manager.h"

#include <string>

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

} // namespace
