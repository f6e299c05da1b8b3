#pragma once

#include "Tarvik/Graphics/Manager.h"
#include "platform/gpu/Device.h"

#include <memory>
#include <string>

namespace Tarvik::Graphics {

// Where the manager gets its device system from: the OpenGL one by default;
// tests hand in a recording system.
using SystemFactory = std::unique_ptr<platform::gpu::System> (*)(WindowHandle window);
void setSystemFactory(SystemFactory factory);

// Where the manager learns the number of processor cores: the worker pool by
// default; tests that run without the pool hand in their own.
using CoreNumberSource = int (*)();
void setCoreNumberSource(CoreNumberSource source);

class ManagerImpl {
public:
    ManagerImpl(WindowHandle window, int width, int height, bool fullScreen, bool vsync, bool antialias);
    ~ManagerImpl();

    void beginDraw();
    void endDraw();
    void restore();
    void enableFullScreen(bool fullScreen);
    void getPointerModifier(float* scale, Math::Vector2* offset) const;

    // The present parameters for the current full-screen flag.
    platform::gpu::PresentParameters presentParameters() const;
    // Sends the default render states (after creation and every reset).
    void applyDefaultStates();
    void captureBackBuffer();

    std::unique_ptr<platform::gpu::System> mDirect3d;
    std::unique_ptr<platform::gpu::Device> mDevice;
    // The rectangle of the virtual screen: (0, 0, requested width, height).
    platform::gpu::Viewport mViewport;
    platform::gpu::PresentParameters mPresentParameters;
    int mRequestedWidth;
    int mRequestedHeight;
    bool mFullScreen;
    bool mVSync;
    bool mPixelShader20 = false;
    int mLightingMode = 0;
    int mFullScreenWidth = 0;
    int mFullScreenHeight = 0;
    int mFrameId = 0;
    bool mCanRender = true;
    WindowHandle mWindow;
    platform::gpu::Capabilities mCapabilities;
    unsigned mFullScreenQualityLevels = 0;
    unsigned mWindowedQualityLevels = 0;
    bool mScreenshotRequested = false;
    std::string mScreenshotFileName;
};

extern ManagerImpl* gManagerImpl;

} // namespace Tarvik::Graphics
