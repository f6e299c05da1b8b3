#include "platform/gpu/OpenGLDevice.h"

#include "platform/gpu/DriverPinning.h"
#include "platform/gpu/ProgramCache.h"

#include "platform/system/Clock.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

// The device's frame: the back buffer, viewport, clears, presentation, loss
// and reset, and the system that makes devices.

namespace platform::gpu {
namespace opengl {
namespace {

// The sample counts offered as quality levels 0, 1, ...
constexpr int kSampleCounts[] = {2, 4};

} // namespace

bool makeTarget(GLuint* framebuffer, GLuint* color, GLuint* depthStencil, int width, int height, int samples)
{
    glGenFramebuffers(1, framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    glGenTextures(1, color);
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    if (samples > 1) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, *color);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, *color, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D, *color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // One level, complete whatever filter: a texel fetch reads it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *color, 0);
    }
    if (depthStencil != nullptr) {
        glGenRenderbuffers(1, depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, *depthStencil);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depthStencil);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

OpenGLDevice::OpenGLDevice(Window& window, SDL_GLContext context)
    : mWindow(window), mContext(context), mLink(std::make_shared<DeviceLink>())
{
    mLink->device = this;
}

OpenGLDevice::~OpenGLDevice()
{
    // The preparation's thread and context go first: they use nothing of
    // the device's.
    dropPreparation();
    // Resources still alive now are their owner's fault; they keep their GL
    // names, which go with the context.
    if (mProgramCache != nullptr) {
        mProgramCache->save();
    }
    // The fixed stage goes while it may still delete its GL shaders.
    mFixedStage.reset();
    mLink->device = nullptr;
    glBindVertexArray(0);
    glUseProgram(0);
    for (auto& entry : mPrograms) {
        glDeleteProgram(entry.second.name);
    }
    glDeleteVertexArrays(1, &mVertexArray);
    glDeleteSamplers(kStageCount, mSamplers);
    glDeleteTextures(1, &mWhiteTexture);
    glDeleteProgram(mPictureProgram);
    glDeleteVertexArrays(1, &mPictureArray);
    releaseTargets();
}

Result OpenGLDevice::build(const PresentParameters& parameters)
{
    SDL_GL_MakeCurrent(mWindow.sdlWindow(), mContext);
    releaseTargets();
    mParameters = parameters;
    int samples = 0;
    if (parameters.multisample) {
        int maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        unsigned quality = std::min<unsigned>(parameters.multisampleQuality, std::size(kSampleCounts) - 1);
        samples = std::min(kSampleCounts[quality], maxSamples);
    }
    int width = parameters.backBufferWidth;
    int height = parameters.backBufferHeight;
    if (width <= 0 || height <= 0) {
        return INVALID_CALL;
    }
    if (!makeTarget(&mRenderFramebuffer, &mRenderColor, &mRenderDepthStencil, width, height, samples)) {
        releaseTargets();
        return OUT_OF_VIDEO_MEMORY;
    }
    if (samples > 1) {
        // The driver may give more samples than asked for.
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, mRenderColor);
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &samples);
    }
    mSamples = samples > 1 ? samples : 1;
    // What a new stencil holds is nothing to rely on: taken as all zero, as
    // the software rasteriser makes it.
    mStencilUniform = true;
    mStencilValue = 0;
    if (mPictureProgram == 0 || mPictureSamples != mSamples) {
        glDeleteProgram(mPictureProgram);
        mPictureProgram = linkPictureProgram(mSamples, programCache());
        if (mPictureProgram == 0) {
            releaseTargets();
            return NOT_AVAILABLE;
        }
        mPictureSamples = mSamples;
        glUseProgram(mPictureProgram);
        glUniform1i(glGetUniformLocation(mPictureProgram, "picture"), static_cast<GLint>(kUploadUnit));
        mPicturePlacement = glGetUniformLocation(mPictureProgram, "placement");
        mPictureUpright = glGetUniformLocation(mPictureProgram, "upright");
        glUseProgram(mUsedProgram);
    }
    if (mPictureArray == 0) {
        glGenVertexArrays(1, &mPictureArray);
    }
    // Without alpha in the window's surface there is no alpha to mend.
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    discardErrors();
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alphaBits);
    mWindowHasAlpha = alphaBits > 0 || glGetError() != GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, mRenderFramebuffer);
    glViewport(0, 0, width, height);
    glDepthRange(0.0, 1.0);
    mViewport = Viewport{0, 0, width, height, 0.f, 1.f};
    ++mFixedSerial;
    SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0);
    mLost = false;
    return OK;
}

Result OpenGLDevice::beginScene()
{
    if (mInScene) {
        return INVALID_CALL;
    }
    mInScene = true;
    glBindFramebuffer(GL_FRAMEBUFFER, mRenderFramebuffer);
    return OK;
}

Result OpenGLDevice::endScene()
{
    if (!mInScene) {
        return INVALID_CALL;
    }
    mInScene = false;
    return OK;
}

Result OpenGLDevice::setViewport(const Viewport& v)
{
    if (v.x < 0 || v.y < 0 || v.width <= 0 || v.height <= 0 || v.x + v.width > mParameters.backBufferWidth ||
        v.y + v.height > mParameters.backBufferHeight) {
        return INVALID_CALL;
    }
    mViewport = v;
    glViewport(v.x, v.y, v.width, v.height);
    glDepthRange(v.minZ, v.maxZ);
    // The half-pixel shift of the vertex program is a fraction of the viewport.
    ++mFixedSerial;
    return OK;
}

Result OpenGLDevice::clear(unsigned flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        glClearColor(((color >> 16) & 0xff) / 255.f, ((color >> 8) & 0xff) / 255.f, (color & 0xff) / 255.f,
                     ((color >> 24) & 0xff) / 255.f);
    }
    if (flags & CLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glClearDepth(z);
    }
    if (flags & CLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glClearStencil(static_cast<GLint>(stencil));
    }
    if (isDrawingSkipped()) {
        return OK;
    }
    // Draws never test or write the stencil, so it holds what clears left in
    // it. While that is one value over the whole back buffer, a depth clear
    // clears the stencil as well, to that value: the software rasteriser
    // clears the two together several times faster than depth alone, which
    // it must mask to keep the stencil.
    const std::uint8_t stencilValue = static_cast<std::uint8_t>(stencil);
    if (flags & CLEAR_STENCIL) {
        bool whole = mViewport.x == 0 && mViewport.y == 0 && mViewport.width == mParameters.backBufferWidth &&
                     mViewport.height == mParameters.backBufferHeight;
        if (whole) {
            mStencilUniform = true;
            mStencilValue = stencilValue;
        } else if (stencilValue != mStencilValue) {
            mStencilUniform = false;
        }
    } else if ((flags & CLEAR_ZBUFFER) && mStencilUniform) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glClearStencil(mStencilValue);
    }
    // A clear covers the viewport only and writes every channel and the
    // depth whatever the write masks of drawing say.
    GLboolean colorMask[4], depthMask, scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4], stencilMask;
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glEnable(GL_SCISSOR_TEST);
    glScissor(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
    glClear(mask);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
    glStencilMask(static_cast<GLuint>(stencilMask));
    glDepthMask(depthMask);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    return OK;
}

void OpenGLDevice::drawPicture(GLuint framebuffer, int x, int y, bool upright)
{
    int width = mParameters.backBufferWidth;
    int height = mParameters.backBufferHeight;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(mPictureProgram);
    glUniform3i(mPicturePlacement, x, y, height);
    glUniform1i(mPictureUpright, upright ? 1 : 0);
    glBindVertexArray(mPictureArray);
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(mSamples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, mRenderColor);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Back to the device's own.
    glBindVertexArray(mVertexArray);
    glUseProgram(mUsedProgram);
    applyRenderState(RS_ZENABLE);
    applyRenderState(RS_CULLMODE);
    applyRenderState(RS_ALPHABLENDENABLE);
    glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
}

bool OpenGLDevice::resolveInto(GLuint* source)
{
    *source = mRenderFramebuffer;
    if (mSamples == 1) {
        return true;
    }
    // Made when first needed: a window that shows the back buffer texel for
    // pixel never needs it.
    if (mResolveFramebuffer == 0 &&
        !makeTarget(&mResolveFramebuffer, &mResolveColor, nullptr, mParameters.backBufferWidth,
                    mParameters.backBufferHeight, 0)) {
        GLuint names[] = {mResolveFramebuffer, mResolveColor};
        glDeleteFramebuffers(1, &names[0]);
        glDeleteTextures(1, &names[1]);
        mResolveFramebuffer = mResolveColor = 0;
        return false;
    }
    drawPicture(mResolveFramebuffer, 0, 0, false);
    *source = mResolveFramebuffer;
    return true;
}

Result OpenGLDevice::present()
{
    if (mLost) {
        return DEVICE_LOST;
    }
    // The window left or entered full screen under the device: its
    // surfaces no longer fit, as a real device would report.
    if (mWindow.isFullScreen() == mParameters.windowed) {
        mLost = true;
        return DEVICE_LOST;
    }
    if (isDrawingSkipped()) {
        swap();
        return OK;
    }
    int width = mParameters.backBufferWidth;
    int height = mParameters.backBufferHeight;
    int windowWidth, windowHeight;
    mWindow.clientSize(&windowWidth, &windowHeight);
    Viewport area = presentArea(windowWidth, windowHeight, width, height);
    bool exact = area.width == width && area.height == height;
    // Shown texel for pixel, the picture pass takes the back buffer into the
    // window at once; scaled, it is resolved first and then filtered.
    GLuint source = mRenderFramebuffer;
    bool shown = exact || resolveInto(&source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glEnable(GL_SCISSOR_TEST);
    if (windowWidth > 0 && windowHeight > 0 && shown) {
        int x = area.x, y = area.y, w = area.width, h = area.height;
        // The picture covers all but the letterbox bars, which alone are
        // cleared: left and right the window's height, below and above the
        // picture's width (GL rows count from the bottom).
        const int bars[4][4] = {{0, 0, x, windowHeight},
                                {x + w, 0, windowWidth - x - w, windowHeight},
                                {x, 0, w, y},
                                {x, y + h, w, windowHeight - y - h}};
        for (const auto& bar : bars) {
            if (bar[2] > 0 && bar[3] > 0) {
                glScissor(bar[0], bar[1], bar[2], bar[3]);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        glScissor(x, y, w, h);
        if (exact) {
            // Row 0 of the back buffer is the top: it goes to the window's
            // top, with alpha 1 (the back buffer stands for one without
            // alpha: a compositing desktop would show the game translucent).
            drawPicture(0, x, y, true);
        } else {
            // A blit is scissored too.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBlitFramebuffer(0, 0, width, height, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            // The alpha came along with the blit (the bars have alpha 1).
            if (mWindowHasAlpha) {
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
    }
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    swap();
    if (!scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mRenderFramebuffer);
    return OK;
}

void OpenGLDevice::swap()
{
    SDL_GL_SwapWindow(mWindow.sdlWindow());
    ++mFrameNumber;
    // Programs linked in the frame go to the file a few seconds later, a
    // slice a frame; what a run ends on without destroying its device is
    // compiled again at the next start.
    if (mProgramCache != nullptr) {
        mProgramCache->step(platform::milliseconds());
    }
    endPreparation();
}

Result OpenGLDevice::testCooperativeLevel()
{
    return mLost ? DEVICE_NOT_RESET : OK;
}

Result OpenGLDevice::readBackBuffer(std::vector<std::uint32_t>* pixels)
{
    int width = mParameters.backBufferWidth;
    int height = mParameters.backBufferHeight;
    discardErrors();
    GLuint source;
    if (!resolveInto(&source)) {
        glBindFramebuffer(GL_FRAMEBUFFER, mRenderFramebuffer);
        return OUT_OF_VIDEO_MEMORY;
    }
    pixels->resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Bytes B, G, R, A: little-endian 0xAARRGGBB. Row 0 is the top.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    glBindFramebuffer(GL_FRAMEBUFFER, mRenderFramebuffer);
    return glGetError() == GL_NO_ERROR ? OK : INVALID_CALL;
}

Result OpenGLDevice::reset(const PresentParameters& parameters)
{
    if (mInScene) {
        return INVALID_CALL;
    }
    Result result = build(parameters);
    // Textures, buffers, declarations and shaders are kept (they are
    // managed); bindings and states are not.
    applyDefaults();
    return result;
}

void OpenGLDevice::releaseTargets()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint framebuffers[] = {mRenderFramebuffer, mResolveFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    GLuint textures[] = {mRenderColor, mResolveColor};
    glDeleteTextures(2, textures);
    glDeleteRenderbuffers(1, &mRenderDepthStencil);
    mRenderFramebuffer = mResolveFramebuffer = 0;
    mRenderColor = mResolveColor = mRenderDepthStencil = 0;
}

namespace {

// Mesa's software rasterisers filter anisotropically even where a texture
// is drawn texel for pixel, so text and sprites drawn 1:1 come out blurred.
// There the best filter is the linear one, as on a device without
// anisotropic filtering.
bool softwareAnisotropy()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr && (std::strstr(renderer, "llvmpipe") != nullptr ||
                                   std::strstr(renderer, "softpipe") != nullptr);
}

class OpenGLSystem : public System {
public:
    OpenGLSystem(Window& window, SDL_GLContext context) : mWindow(window), mContext(context) {}
    ~OpenGLSystem() override { SDL_GL_DeleteContext(mContext); }

    Capabilities capabilities() override
    {
        Capabilities caps;
        // GLSL 3.30 covers every shader model the engine asks for.
        caps.vertexShaderVersion = 0x300;
        caps.pixelShaderVersion = 0x300;
        caps.minFilterCaps = caps.magFilterCaps = FILTER_CAP_POINT | FILTER_CAP_LINEAR;
        caps.mipFilterCaps = FILTER_CAP_POINT | FILTER_CAP_LINEAR;
        GLint maxTextureSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
        caps.maxTextureSize = maxTextureSize;
        if ((epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
             epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) &&
            !softwareAnisotropy()) {
            float maxAnisotropy = 1.f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
            caps.maxAnisotropy = static_cast<unsigned>(maxAnisotropy);
            if (caps.maxAnisotropy > 1) {
                caps.minFilterCaps |= FILTER_CAP_ANISOTROPIC;
                caps.magFilterCaps |= FILTER_CAP_ANISOTROPIC;
            }
        }
        return caps;
    }

    Result checkMultisample(bool, unsigned* qualityLevels) override
    {
        int maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        unsigned levels = 0;
        for (int samples : kSampleCounts) {
            if (samples <= maxSamples) {
                ++levels;
            }
        }
        *qualityLevels = levels;
        return levels > 0 ? OK : NOT_AVAILABLE;
    }

    std::vector<DisplayMode> displayModes() override
    {
        std::vector<DisplayMode> modes;
        int display = displayIndex();
        int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) == 0 &&
                (mode.format == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(mode.format) == 4)) {
                modes.push_back({mode.w, mode.h, mode.refresh_rate});
            }
        }
        return modes;
    }

    Result desktopMode(DisplayMode* mode) override
    {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(displayIndex(), &desktop) != 0) {
            return INVALID_CALL;
        }
        *mode = {desktop.w, desktop.h, desktop.refresh_rate};
        return OK;
    }

    Result createDevice(bool, const PresentParameters& parameters, std::unique_ptr<Device>* device) override
    {
        auto created = std::make_unique<OpenGLDevice>(mWindow, mContext);
        Result result = created->build(parameters);
        if (result == OK) {
            result = created->createObjects();
        }
        if (result == OK) {
            *device = std::move(created);
        }
        return result;
    }

private:
    int displayIndex() const
    {
        int index = SDL_GetWindowDisplayIndex(mWindow.sdlWindow());
        return index < 0 ? 0 : index;
    }

    Window& mWindow;
    SDL_GLContext mContext;
};

} // namespace
} // namespace opengl

std::unique_ptr<System> createOpenGLSystem(Window& window)
{
    if (window.sdlWindow() == nullptr) {
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window.sdlWindow());
    if (context == nullptr) {
        return nullptr;
    }
    SDL_GL_MakeCurrent(window.sdlWindow(), context);
    keepDriverLoaded();
    return std::make_unique<opengl::OpenGLSystem>(window, context);
}

} // namespace platform::gpu
