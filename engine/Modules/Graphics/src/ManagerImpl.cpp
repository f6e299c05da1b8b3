/*
 * Creates the device, runs the frame around the draws, and resets the device after a failed
 * present or a change of full-screen mode. The constructor settles the multisample levels and the
 * full-screen size before it builds the present parameters, and completeCreation finishes once
 * gManagerImpl is set. A frame runs from beginDraw to endDraw. When mCanRender has turned false,
 * restore builds new parameters, resets the device and allows rendering again. mPresentParameters
 * holds the back buffer size that both the letterbox and the pointer mapping read.
 */
#include "ManagerImpl.h"

#include "ScreenGeometry.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "WindowHandleImpl.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"

#include <vector>

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

namespace {

std::unique_ptr<gpu::System> openGLSystem(WindowHandle window)
{
    // A null window gives no system, which the constructor's assert reports. A factory set from
    // outside may do without a window.
    return window != nullptr ? gpu::createOpenGLSystem(*platformWindow(window)) : nullptr;
}

SystemFactory gSystemFactory = openGLSystem;
CoreNumberSource gCoreNumberSource = Threading::Manager::coreNumber;

} // namespace

void setCoreNumberSource(CoreNumberSource source)
{
    // Null puts the worker pool's count back, so a test can undo its own source.
    gCoreNumberSource = source != nullptr ? source : Threading::Manager::coreNumber;
}

void setSystemFactory(SystemFactory factory)
{
    // The constructor reads this once, so a factory has to be set before the manager is created.
    // Null restores the OpenGL one.
    gSystemFactory = factory != nullptr ? factory : openGLSystem;
}

ManagerImpl::ManagerImpl(WindowHandle window, int width, int height, bool fullScreen, bool vsync, bool antialias)
    : mRequestedWidth(width), mRequestedHeight(height), mFullScreen(fullScreen), mVSync(vsync), mWindow(window)
{
    mProjectionViewMatrix.setIdentity();
    mWorldMatrix.setIdentity();

    mDirect3d = gSystemFactory(window);
    ASSERT(mDirect3d && "Direct3D creation failed.");

    mCapabilities = mDirect3d->capabilities();
    // Versions keep the major number in the high byte and the minor in the low one, so 0x101 is
    // 1.1, 0x200 is 2.0, and a plain comparison orders them.
    bool vertexShader11 = mCapabilities.vertexShaderVersion >= 0x101;
    mPixelShader20 = mCapabilities.pixelShaderVersion >= 0x200;
    mMaxAnisotropy = mCapabilities.maxAnisotropy;
    // Reads mCapabilities, so it must follow the query above.
    chooseBestFilters();

    // Windowed and full-screen support are asked for separately because they can differ. A failed
    // check leaves 0 levels, which presentParameters turns into no multisampling, as does
    // antialias being off.
    if (antialias) {
        gpu::Result result = mDirect3d->checkMultisample(true, &mWindowedQualityLevels);
        ASSERT(result != gpu::INVALID_CALL && "CheckDeviceMultiSampleType : INVALID CALL");
        if (result != gpu::OK) {
            mWindowedQualityLevels = 0;
        }
        result = mDirect3d->checkMultisample(false, &mFullScreenQualityLevels);
        ASSERT(result != gpu::INVALID_CALL && "CheckDeviceMultiSampleType : INVALID CALL");
        if (result != gpu::OK) {
            mFullScreenQualityLevels = 0;
        }
    }

    std::vector<gpu::DisplayMode> modes = mDirect3d->displayModes();
    gpu::DisplayMode desktop;
    gpu::Result result = mDirect3d->desktopMode(&desktop);
    ASSERT(result != gpu::INVALID_CALL && "GetAdapterDisplayMode : INVALID CALL");
    gpu::DisplayMode chosen = chooseFullScreenMode(modes, desktop, width, height);
    mFullScreenWidth = chosen.width;
    mFullScreenHeight = chosen.height;

    mPresentParameters = presentParameters();
    // This start value sends a device without 1.1 vertex shaders straight to the second attempt. A
    // failure of the first attempt is tolerated; only the second one asserts.
    result = gpu::NOT_AVAILABLE;
    if (vertexShader11) {
        result = mDirect3d->createDevice(true, mPresentParameters, &mDevice);
    }
    if (result != gpu::OK) {
        result = mDirect3d->createDevice(false, mPresentParameters, &mDevice);
        ASSERT(result != gpu::INVALID_CALL && "CreateDevice : INVALID CALL");
        ASSERT(result != gpu::NOT_AVAILABLE && "CreateDevice : NOT AVAILABLE");
        ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreateDevice : OUT OF VIDEO MEMORY");
        ASSERT(result == gpu::OK && "CreateDevice : unknown error");
    }

    // The offsets add up without gaps: 16 bytes of position, 12 of normal, 4 of colour and 8 of
    // texture coordinates make 40 bytes a vertex. Vertex data must follow this layout.
    static const gpu::VertexElement vertexElements[] = {
        {0, gpu::DECLTYPE_FLOAT4, gpu::DECLUSAGE_POSITION},
        {16, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_NORMAL},
        {28, gpu::DECLTYPE_UBYTE4, gpu::DECLUSAGE_COLOR},
        {32, gpu::DECLTYPE_FLOAT2, gpu::DECLUSAGE_TEXCOORD},
    };
    result = mDevice->createVertexDeclaration(vertexElements, 4, &mVertexDeclaration);
    ASSERT(result == gpu::OK && "CreateVertexDeclaration : INVALID CALL");
    createShaders();
    prepareShaders();

    mViewport = gpu::Viewport{0, 0, width, height, 0.f, 1.f};
}

void ManagerImpl::completeCreation()
{
    createWhiteTexture();
    applyDefaultStates();
}

void ManagerImpl::createWhiteTexture()
{
    // A single texel with all four channels at 255, so it reads as opaque white in any channel
    // order.
    mWhiteTexture = Texture::create(1, 1, false);
    unsigned* pixels = nullptr;
    int pitch = 0;
    mWhiteTexture.lock(&pixels, &pitch, 0, 0, 1, 1);
    *pixels = 0xffffffffu;
    mWhiteTexture.unlock(&pixels);
}

ManagerImpl::~ManagerImpl()
{
    // A screenshot of the last frames is still written: letting go of its
    // file before the write has ended would cancel it.
    for (const FileIO::OutFile& file : mScreenshotWrites) {
        file.wait();
    }
    // Whatever the manager holds goes before the device it was made on.
    setTexture(Texture());
    setVertexBuffer(VertexBuffer());
    setIndexBuffer(IndexBuffer());
    mWhiteTexture.release();
    mVertexDeclaration.reset();
    for (std::unique_ptr<gpu::Shader>& shader : mShaders) {
        shader.reset();
    }
    mDevice.reset();
    mDirect3d.reset();
}

gpu::PresentParameters ManagerImpl::presentParameters() const
{
    gpu::PresentParameters parameters;
    parameters.vsync = mVSync;
    parameters.windowed = !mFullScreen;
    unsigned levels = mFullScreen ? mFullScreenQualityLevels : mWindowedQualityLevels;
    // A window gets the requested size, while full screen uses the display mode picked in the
    // constructor.
    parameters.backBufferWidth = mFullScreen ? mFullScreenWidth : mRequestedWidth;
    parameters.backBufferHeight = mFullScreen ? mFullScreenHeight : mRequestedHeight;
    parameters.multisample = levels > 0;
    // levels is a count, but the quality is an index from 0: 4 levels select quality 3. With 0
    // levels the test also keeps the unsigned subtraction from wrapping.
    parameters.multisampleQuality = levels > 0 ? levels - 1 : 0;
    return parameters;
}

void ManagerImpl::beginDraw()
{
    gpu::Result result = mDevice->beginScene();
    ASSERT(result == gpu::OK && "BeginScene : DRIVER INTERNAL ERROR");

    // The clear runs under a viewport over the whole back buffer, so the bars outside the
    // letterbox are cleared too. The letterbox must be set after it.
    gpu::Viewport whole{0, 0, mPresentParameters.backBufferWidth, mPresentParameters.backBufferHeight, 0.f, 1.f};
    result = mDevice->setViewport(whole);
    ASSERT(result != gpu::INVALID_CALL && "SetViewport : INVALID CALL");
    result = mDevice->clear(gpu::CLEAR_TARGET | gpu::CLEAR_ZBUFFER, 0, 1.f, 0);
    ASSERT(result != gpu::INVALID_CALL && "Clear : INVALIDCALL");

    // Worked out again each frame, so a back buffer of another size after a reset needs no further
    // step.
    gpu::Viewport letterbox = letterboxViewport(mPresentParameters.backBufferWidth, mPresentParameters.backBufferHeight,
                                                mViewport.width, mViewport.height);
    result = mDevice->setViewport(letterbox);
    ASSERT(result != gpu::INVALID_CALL && "SetViewport : INVALID CALL");
}

void ManagerImpl::endDraw(bool present)
{
    forgetWrittenScreenshots();
    // The capture comes before present, since the back buffer need not keep its image afterwards.
    if (mScreenshotRequested && !mScreenshotFileName.empty()) {
        captureBackBuffer();
    }
    gpu::Result result = mDevice->endScene();
    ASSERT(result == gpu::OK && "EndScene : DRIVER INTERNAL ERROR");

    if (present) {
        if (gCoreNumberSource() == 1) {
            // With one core, a present that returns at once would leave the
            // other threads no time.
            std::uint32_t before = platform::milliseconds();
            result = mDevice->present();
            // Equal readings mean that present took less than one step of the clock, so the thread
            // gives up its time itself.
            if (platform::milliseconds() == before) {
                Threading::sleep(1);
            }
        } else {
            result = mDevice->present();
        }
        // Any failure stops rendering, but only two kinds assert. Others, such as a lost device,
        // are left to restore.
        if (result != gpu::OK) {
            mCanRender = false;
            ASSERT(result != gpu::INVALID_CALL && "Present : INVALID CALL");
            ASSERT(result != gpu::DRIVER_INTERNAL_ERROR && "Present : DRIVER INTERNAL ERROR");
        }
    }
    // Counted in unsigned arithmetic: after 2^31 frames the id wraps instead
    // of overflowing, and the renderers only compare ids for equality.
    mFrameId = static_cast<int>(static_cast<unsigned>(mFrameId) + 1u);
}

void ManagerImpl::restore()
{
    if (mCanRender) {
        return;
    }
    gpu::Result result = mDevice->testCooperativeLevel();
    ASSERT(result != gpu::DRIVER_INTERNAL_ERROR && "TestCooperativeLevel : DRIVER INTERNAL ERROR");
    // Other results mean the device cannot be reset yet, so mCanRender stays false and a later
    // call tries again. OK is accepted too, because a change of full-screen mode needs a reset of
    // a device that was never lost.
    if (result != gpu::OK && result != gpu::DEVICE_NOT_RESET) {
        return;
    }
    // Built afresh because mFullScreen may have changed, and with it the size and the
    // multisampling.
    mPresentParameters = presentParameters();
    result = mDevice->reset(mPresentParameters);
    ASSERT(result != gpu::DRIVER_INTERNAL_ERROR && "Reset : DRIVER INTERNAL ERROR");
    ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "Reset : OUT OF VIDEO MEMORY");
    if (result == gpu::OK) {
        // The states must be back on the device before mCanRender lets drawing resume.
        applyDefaultStates();
        mCanRender = true;
        gDebugStream << "Graphics-restore() : OpenGL Device Reset Succeeded" << endl;
    } else {
        gDebugStream << "Graphics-restore() : OpenGL Device Reset Failed" << endl;
    }
}

void ManagerImpl::enableFullScreen(bool fullScreen)
{
    if (fullScreen == mFullScreen) {
        return;
    }
    mFullScreen = fullScreen;
    // Switching there and back before a restore leaves the flag as it was, yet the reset still
    // takes place.
    mCanRender = false;
}

void ManagerImpl::getPointerModifier(float* scale, Math::Vector2* offset) const
{
    // The pointer moves in window pixels while the game works in virtual screen units, with the
    // back buffer between them, so all three sizes are passed on. Without a window its size goes
    // in as 0 by 0.
    int windowWidth = 0, windowHeight = 0;
    if (mWindow != nullptr) {
        platformWindow(mWindow)->windowSize(&windowWidth, &windowHeight);
    }
    presentedPointerModifier(windowWidth, windowHeight, mPresentParameters.backBufferWidth,
                             mPresentParameters.backBufferHeight, mViewport.width, mViewport.height, scale, offset);
}

} // namespace Tarvik::Graphics
