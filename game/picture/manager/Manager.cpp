#include "picture/manager/Manager.h"

#include "foundation/configuration/ConfigurationHooks.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Math/Functions.h"

#include <cmath>
#include <string>

namespace Picture {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;
using Tarvik::Math::Vector4;

namespace {

Manager* gManager = nullptr;

// The configuration's apply step recreates the fonts after options change.
void createFonts()
{
    if (gManager) {
        gManager->textWriter().createFonts();
    }
}

} // namespace

Manager* Manager::create(int32_t width, int32_t height)
{
    if (gManager) {
        return nullptr;
    }
    gManager = new Manager(width, height);
    gConfigurationHooks.createFonts = createFonts;
    return gManager;
}

Manager* Manager::instance()
{
    return gManager;
}

void Manager::destroy()
{
    if (gConfigurationHooks.createFonts == createFonts) {
        gConfigurationHooks.createFonts = nullptr;
    }
    delete gManager;
    gManager = nullptr;
}

Manager::Manager(int32_t width, int32_t height)
    : mWidth(width), mHeight(height), mFrameCounter(0), mFadeLevel(255), mFadeTarget(0), mTriangleCount(0),
      mSkipping(false), mTextWriter(*this, height)
{
    mScreenQuad.buildQuad(0.0f, 0.0f, 1.0f, 1.0f, 0xffffffffu, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, false, false);
    mProjectionView.setIdentity();
    mYawBillboard.setIdentity();
    mFullBillboard.setIdentity();
    mPrimitives = Tarvik::Scene::PrimitiveRenderer::create(8192, 1024);
    light(0).setKeyLight();
    for (int32_t i = 0; i < kLightCount; ++i) {
        light(i).apply(i);
    }
    // World x -1 .. 1 and y -0.75 .. 0.75 fill the screen, z = 2 nearest.
    mFrontEnd.setOrthogonalTransform(-1.0f, 1.0f, -0.75f, 0.75f, -1.0f, 2.0f);
}

Manager::~Manager() = default;

void Manager::beginFrame()
{
    // The counter before this sub-step is the game root's: its own counter
    // grows at the end of every sub-step, this one at the start.
    mCamera.update(mFrameCounter);
    for (int32_t i = 0; i < kLightCount; ++i) {
        light(i).apply(i);
    }
    light(0).setKeyLight();
    light(1).setUnderLight();
    light(2).resetPointLight();
    light(3).setBackLight(mCamera.eye(), mCamera.lookAt());

    // Nine a frame while more than eight away, then one.
    if (mFadeTarget < mFadeLevel - 8) {
        mFadeLevel -= 8;
    }
    if (mFadeTarget < mFadeLevel) {
        mFadeLevel -= 1;
    }
    if (mFadeLevel + 8 < mFadeTarget) {
        mFadeLevel += 8;
    }
    if (mFadeLevel < mFadeTarget) {
        mFadeLevel += 1;
    }

    ++mFrameCounter;
    if (!mSkipping) {
        mTriangleCount = 0;
    }
    updateProjection();
    updateBillboards();
}

void Manager::updateProjection()
{
    float distance = mCamera.distance();
    // The height seen at the target stays about 524 game units whatever the
    // perspective.
    float fieldOfView = 2.0f * std::atan(15000.0f * Tarvik::Math::tan(1.0f) / distance) * Tarvik::Math::kRadianToDegree;
    float width = static_cast<float>(mWidth);
    float height = static_cast<float>(mHeight);
    float nearClip = distance / 4000.0f;
    float farClip = (distance + 270000.0f) / 400.0f;
    mProjectionView.setPerspectiveTransform(fieldOfView / mCamera.fieldOfViewScale.value(), width, height, nearClip,
                                            farClip, false);
    mProjectionView.multiplyViewTransform(mCamera.eye(), mCamera.lookAt(), mCamera.up());
}

void Manager::updateBillboards()
{
    const Vector3 origin(0.0f);
    const Vector3 up(0.0f, 0.0f, 1.0f);
    Vector3 direction;
    direction.setSub(mCamera.lookAt(), mCamera.eye());
    mFullBillboard.setViewTransform(origin, direction, up);
    mFullBillboard.invert();
    // Looking straight down or up there is no horizontal direction (only
    // rounding left of it): the yaw billboard of the last frame stays.
    const float length = direction.squareLength();
    direction.z = 0.0f;
    if (direction.squareLength() > length * 1e-10f) {
        mYawBillboard.setViewTransform(origin, direction, up);
        mYawBillboard.invert();
    }
}

void Manager::endFrame()
{
    if (mSkipping) {
        return;
    }
    // A full queue drops draws without a word in the game; a debug build
    // says how many in the first frame each queue drops, and no more of that
    // queue: a screen that draws too much does so every frame.
    for (int32_t layer = 0; layer < DrawQueueSet::kLayerCount; ++layer) {
        [[maybe_unused]] const int32_t dropped = mQueues.queue(layer).takeDropped();
#ifndef NDEBUG
        if (dropped > 0 && !mDropsSaid[layer] && gDebugStream.isCreated()) {
            mDropsSaid[layer] = true;
            gDebugStream << "Picture::DrawQueue : " << std::to_string(dropped) << " draws dropped, the "
                         << DrawQueueSet::layerName(layer) << " queue full; its later drops go unsaid"
                         << Tarvik::endl;
        }
#endif
    }
    drawLayers();
    // Black with the fade level for alpha, over everything queued so far.
    if (mFadeLevel > 0) {
        addScreenRectangle(0, 0, 800, 600, static_cast<uint32_t>(mFadeLevel) << 24, 0);
    }
    mPrimitives.draw();
}

void Manager::drawLayers()
{
    mQueues.flushAll();
    Tarvik::Graphics::Manager::instance().setTransparency(1.0f);
    mTextWriter.draw();
}

Vector3 Manager::project(const Vector3& position) const
{
    Vector3 world = position;
    world *= GameMath::kWorldPerGame;
    Vector4 clip;
    mProjectionView.transform(&clip, world);
    return Vector3(clip.x / clip.w * 400.0f, clip.y / clip.w * 300.0f, clip.z / clip.w * 512.0f);
}

void Manager::addScreenRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color, int32_t depth)
{
    if (mSkipping) {
        return;
    }
    mPrimitives.setTexture(Tarvik::Graphics::Texture());
    mPrimitives.setBlendMode(Tarvik::Graphics::BLEND_LINEAR);
    Vector2 p0(static_cast<float>(x0 * mWidth / 800), static_cast<float>(y0 * mHeight / 600));
    Vector2 p1(static_cast<float>(x1 * mWidth / 800), static_cast<float>(y1 * mHeight / 600));
    mPrimitives.addRectangle(p0, p1, color, static_cast<float>(depth) / 512.0f);
}

} // namespace Picture
