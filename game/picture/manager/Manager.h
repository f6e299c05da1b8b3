#pragma once

#include "foundation/containers/FixedArray.h"
#include "picture/batch/Batch.h"
#include "picture/manager/Camera.h"
#include "picture/manager/DrawQueue.h"
#include "picture/manager/Light.h"
#include "picture/manager/TextWriter.h"

#include "Tarvik/Math/Matrix.h"
#include "Tarvik/Math/Vector.h"
#include "Tarvik/Scene/PrimitiveRenderer.h"

#include <cstdint>

class Color;

namespace Picture {

// The single owner of what a frame draws: screen size, lights, camera and
// projection, the fade to black, the four draw queues and the primitive
// layer. Every game
// sub-step begins with beginFrame; endFrame draws once per frame.
//
// Game units enter the matrices divided by 400 (world units). The virtual
// screen is 800 x 600 with the origin at its centre and y up.
class Manager {
public:
    static constexpr int32_t kLightCount = 4;

    // For a screen of width x height pixels; the graphics manager must exist.
    // Null, creating nothing, when a manager exists already.
    static Manager* create(int32_t width, int32_t height);
    // Null before create and after destroy.
    static Manager* instance();
    static void destroy();

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Camera, lights, fade and matrices of one game sub-step.
    void beginFrame();
    // Draws the frame's layers and the fade; nothing while skipping.
    void endFrame();
    // Draws and empties the four queues, then draws the text at full
    // opacity: for pictures that must cover everything before them in the
    // frame.
    void drawLayers();

    // Set for every sub-step but the last when a frame runs two: nothing is
    // drawn and the triangle count keeps counting.
    void setSkipping(bool skip) { mSkipping = skip; }
    bool isSkipping() const { return mSkipping; }

    // 0 clear .. 255 black: fadeTo eases over frames, setFade jumps.
    void fadeTo(int32_t level) { mFadeTarget = level; }
    void setFade(int32_t level) { mFadeLevel = level; }
    int32_t fadeLevel() const { return mFadeLevel; }
    int32_t fadeTarget() const { return mFadeTarget; }
    // Drawn at once over the whole screen, in front of everything so far:
    // the colour's red, green and blue blended by its alpha, or the screen's
    // colours inverted.
    void drawColorOverlay(const Color& color);
    void drawNegativeOverlay();

    // Light i of 0 .. 3.
    Light& light(int32_t i) { return *mLights.element(i); }
    Camera& camera() { return mCamera; }
    TextWriter& textWriter() { return mTextWriter; }
    DrawQueueSet& queues() { return mQueues; }
    // A unit square of corners (+-0.5, +-0.5) game units, white, facing +z.
    const Batch& screenQuad() const { return mScreenQuad; }

    // A game position to virtual-screen x and y and a depth on which
    // 0 .. 512 is the visible range.
    Tarvik::Math::Vector3 project(const Tarvik::Math::Vector3& position) const;
    // Corners on an 800 x 600 grid from the top left, y down; depth / 512
    // is the primitive depth. Untextured, blended by alpha; not while
    // skipping.
    void addScreenRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color, int32_t depth);

    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    int32_t frameCounter() const { return mFrameCounter; }
    int32_t triangleCount() const { return mTriangleCount; }
    void addTriangles(int32_t count) { mTriangleCount += count; }
    const Tarvik::Math::Matrix44& projectionViewMatrix() const { return mProjectionView; }
    const Tarvik::Math::Matrix44& frontEndMatrix() const { return mFrontEnd; }
    const Tarvik::Math::Matrix34& yawBillboard() const { return mYawBillboard; }
    const Tarvik::Math::Matrix34& fullBillboard() const { return mFullBillboard; }

private:
    Manager(int32_t width, int32_t height);
    ~Manager();

    void updateProjection();
    void updateBillboards();

    int32_t mWidth;
    int32_t mHeight;
    FixedArray<Light, kLightCount> mLights;
    int32_t mFrameCounter;
    Tarvik::Scene::PrimitiveRenderer mPrimitives;
    int32_t mFadeLevel;
    int32_t mFadeTarget;
    int32_t mTriangleCount;
    bool mSkipping;
    DrawQueueSet mQueues;
    // The queues whose drops a debug build has logged.
    bool mDropsSaid[DrawQueueSet::kLayerCount] = {};
    Camera mCamera;
    TextWriter mTextWriter;
    Batch mScreenQuad;
    Tarvik::Math::Matrix44 mProjectionView;
    Tarvik::Math::Matrix44 mFrontEnd;
    Tarvik::Math::Matrix34 mYawBillboard;
    Tarvik::Math::Matrix34 mFullBillboard;
};

} // namespace Picture
