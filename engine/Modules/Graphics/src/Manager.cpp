#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"

namespace Tarvik::Graphics {

ManagerImpl* gManagerImpl = nullptr;

void Manager::create(WindowHandle window, int width, int height, bool fullScreen, bool vsync, bool antialias)
{
    ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(window, width, height, fullScreen, vsync, antialias);
}

void Manager::destroy()
{
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

void Manager::beginDraw()
{
    gManagerImpl->beginDraw();
}

void Manager::endDraw()
{
    gManagerImpl->endDraw();
}

bool Manager::canRender() const
{
    return gManagerImpl->mCanRender;
}

void Manager::restore()
{
    gManagerImpl->restore();
}

int Manager::frameId() const
{
    return gManagerImpl->mFrameId;
}

void Manager::enableFullScreen(bool fullScreen)
{
    gManagerImpl->enableFullScreen(fullScreen);
}

void Manager::getViewport(int* x, int* y, int* width, int* height) const
{
    const platform::gpu::Viewport& viewport = gManagerImpl->mViewport;
    if (x) {
        *x = viewport.x;
    }
    if (y) {
        *y = viewport.y;
    }
    if (width) {
        *width = viewport.width;
    }
    if (height) {
        *height = viewport.height;
    }
}

void Manager::getPointerModifier(float* scale, Math::Vector2* offset) const
{
    gManagerImpl->getPointerModifier(scale, offset);
}

void Manager::captureScreen(const char* fileName)
{
    gManagerImpl->mScreenshotFileName = fileName != nullptr ? fileName : "";
    gManagerImpl->mScreenshotRequested = true;
}

} // namespace Tarvik::Graphics
