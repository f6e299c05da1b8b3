#pragma once

#include "Tarvik/FileIO/OutFile.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Math/Matrix.h"
#include "platform/gpu/Device.h"

#include <memory>
#include <string>
#include <vector>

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
    // Ends the scene; presents it when `present` is set.
    void endDraw(bool present);
    void restore();
    void enableFullScreen(bool fullScreen);
    void getPointerModifier(float* scale, Math::Vector2* offset) const;

    // The present parameters for the current full-screen flag.
    platform::gpu::PresentParameters presentParameters() const;
    // What creation does once gManagerImpl names this manager: the white
    // texture and the default states.
    void completeCreation();
    void createWhiteTexture();
    // Sends the default render states (after creation and every reset).
    void applyDefaultStates();
    void captureBackBuffer();
    ScreenshotState screenshotState();
    // Lets go of the screenshot files whose writes have ended, counting them.
    void forgetWrittenScreenshots();

    // Render states (RenderStates.cpp).
    void enableDepthTest(bool enable);
    void enableDepthWrite(bool enable);
    void setCullMode(int cullMode);
    void setBlendMode(int blendMode);
    void setTextureFilter(int textureFilter);
    void setTextureAddress(int textureAddress);
    void chooseBestFilters();
    void setRenderState(platform::gpu::RenderState state, unsigned value);
    // Has the device make ahead, for the driver, each program under every
    // set of states the manager can select.
    void prepareStates();
    void setSamplerState(platform::gpu::SamplerState state, unsigned value);

    // Shaders, lighting and the constants (Lighting.cpp).
    void createShaders();
    // Makes the device ready every program the lighting modes draw with.
    void prepareShaders();
    void enablePixelShader(int lightingMode);
    void setShaders();
    void setProjectionViewMatrix(const Math::Matrix44& matrix);
    void setWorldMatrix(const Math::Matrix34& matrix);
    void sendLightingConstants();
    void sendTransformConstants();

    // Binding and drawing (Drawing.cpp).
    void setTexture(const Texture& texture);
    void setVertexBuffer(const VertexBuffer& vertexBuffer);
    void setIndexBuffer(const IndexBuffer& indexBuffer);
    void forgetBindings();
    void draw(int startVertex, int primitiveCount, int primitiveType);
    void drawIndexed(int startIndex, int primitiveCount, int primitiveType);
    void prepareDraw();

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

    std::unique_ptr<platform::gpu::VertexDeclaration> mVertexDeclaration;
    std::unique_ptr<platform::gpu::Shader> mShaders[4];
    Texture mWhiteTexture;
    // What is bound, each held by the manager's own reference.
    Texture mCurrentTexture;
    VertexBuffer mCurrentVertexBuffer;
    IndexBuffer mCurrentIndexBuffer;

    // The render states as last sent.
    bool mDepthTest = true;
    bool mDepthWrite = true;
    unsigned mCullMode = platform::gpu::CULLMODE_CW;
    bool mAlphaTest = false;
    bool mAlphaBlend = false;
    unsigned mDestBlend = platform::gpu::BLENDFACTOR_ZERO;
    unsigned mSrcBlend = platform::gpu::BLENDFACTOR_SRCALPHA;
    unsigned mMinFilter = platform::gpu::TEXF_POINT;
    unsigned mMagFilter = platform::gpu::TEXF_POINT;
    unsigned mMipFilter = platform::gpu::TEXF_NONE;
    // The filter the game chose; a reset keeps it.
    int mTextureFilter = TEXTURE_FILTER_BEST;
    unsigned mBestMinFilter = platform::gpu::TEXF_POINT;
    unsigned mBestMagFilter = platform::gpu::TEXF_POINT;
    unsigned mBestMipFilter = platform::gpu::TEXF_NONE;
    unsigned mMaxAnisotropy = 1;
    unsigned mAddress = platform::gpu::TADDRESS_WRAP;

    // Lights, packed one component per light for the shaders' four-wide
    // arithmetic, and the material.
    Math::Vector4 mLightPosX{0.f};
    Math::Vector4 mLightPosY{0.f};
    Math::Vector4 mLightPosZ{0.f};
    Math::Vector3 mLightColor[4] = {Math::Vector3(0.f), Math::Vector3(0.f), Math::Vector3(0.f), Math::Vector3(0.f)};
    float mLightIntensity[4] = {};
    Math::Vector4 mEyePosition{0.f, 0.f, 0.f, 1.f};
    Math::Vector4 mDiffuseColor{1.f};
    Math::Vector4 mSpecularColor{1.f};
    Math::Vector4 mEmissionColor{0.f};
    Math::Vector4 mAmbientColor{1.f};
    bool mLightingChanged = true;
    Math::Matrix44 mProjectionViewMatrix;
    Math::Matrix34 mWorldMatrix;
    bool mTransformChanged = true;

    unsigned mFullScreenQualityLevels = 0;
    unsigned mWindowedQualityLevels = 0;
    bool mScreenshotRequested = false;
    std::string mScreenshotFileName;
    ScreenshotState mScreenshotState = SCREENSHOT_NONE;
    // The files of captures still being written, held so that none is
    // cancelled, and the last one's, which its state follows.
    std::vector<FileIO::OutFile> mScreenshotWrites;
    FileIO::OutFile mLastScreenshot;
    ScreenshotCounts mScreenshotCounts;
};

extern ManagerImpl* gManagerImpl;

} // namespace Tarvik::Graphics
