/*
 * Connects the public Manager calls to the single ManagerImpl behind gManagerImpl, which lives
 * from create to destroy. Calls that concern the device go on to that object, while lights,
 * material values and screenshot requests are only written into its fields. Lighting values wait
 * there, marked by mLightingChanged, and a screenshot request waits for the endDraw or discardDraw
 * that closes the frame. Apart from create and destroy, the methods use the pointer without
 * testing it, so create has to come first.
 */
#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"

namespace Tarvik::Graphics {

ManagerImpl* gManagerImpl = nullptr;

void Manager::create(WindowHandle window, int width, int height, bool fullScreen, bool vsync, bool antialias)
{
    ASSERT(!gManagerImpl);
    // The pointer is set only after the constructor has returned, so code run inside the
    // constructor cannot find the manager through it.
    gManagerImpl = new ManagerImpl(window, width, height, fullScreen, vsync, antialias);
    // The white texture is made through the texture module, which finds the
    // device through gManagerImpl.
    gManagerImpl->completeCreation();
}

void Manager::destroy()
{
    // The destructor runs while gManagerImpl still names the object. Clearing it afterwards lets a
    // later create pass its assert and makes a second destroy harmless.
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

void Manager::beginDraw()
{
    gManagerImpl->beginDraw();
}

void Manager::endDraw()
{
    gManagerImpl->endDraw(true);
}

void Manager::discardDraw()
{
    // Nothing is presented, but the frame is still counted and a requested screenshot still taken.
    gManagerImpl->endDraw(false);
}

bool Manager::canRender() const
{
    // Turns false when a present fails or the full-screen flag changes, and true again after a
    // successful restore.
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
    // Only records the choice and stops rendering; the switch itself happens in restore.
    gManagerImpl->enableFullScreen(fullScreen);
}

void Manager::getViewport(int* x, int* y, int* width, int* height) const
{
    // This is not the letterboxed rectangle that beginDraw gives the device. A caller may pass
    // null for a value it does not need.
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
    // A std::string cannot be made from null, so null becomes an empty name, for which endDraw
    // captures nothing. A second request in the same frame replaces the first name.
    gManagerImpl->mScreenshotFileName = fileName != nullptr ? fileName : "";
    gManagerImpl->mScreenshotRequested = true;
    gManagerImpl->mScreenshotState = SCREENSHOT_PENDING;
    gManagerImpl->mLastScreenshot.release();
}

ScreenshotState Manager::screenshotState() const
{
    return gManagerImpl->screenshotState();
}

ScreenshotCounts Manager::screenshotCounts() const
{
    // Writes that ended since the last frame are counted first, so the result is up to date.
    gManagerImpl->forgetWrittenScreenshots();
    return gManagerImpl->mScreenshotCounts;
}

void Manager::enableDepthTest(bool enable)
{
    gManagerImpl->enableDepthTest(enable);
}

void Manager::enableDepthWrite(bool enable)
{
    gManagerImpl->enableDepthWrite(enable);
}

void Manager::setCullMode(int cullMode)
{
    gManagerImpl->setCullMode(cullMode);
}

void Manager::setBlendMode(int blendMode)
{
    gManagerImpl->setBlendMode(blendMode);
}

void Manager::setTextureFilter(int textureFilter)
{
    gManagerImpl->setTextureFilter(textureFilter);
}

void Manager::setTextureAddress(int textureAddress)
{
    gManagerImpl->setTextureAddress(textureAddress);
}

void Manager::enablePixelShader(int lightingMode)
{
    gManagerImpl->enablePixelShader(lightingMode);
}

void Manager::prepareStates()
{
    // The sets are built with the texture filter in force, so choose the filter before this call.
    gManagerImpl->prepareStates();
}

void Manager::setProjectionViewMatrix(const Math::Matrix44& matrix)
{
    gManagerImpl->setProjectionViewMatrix(matrix);
}

void Manager::setWorldMatrix(const Math::Matrix34& matrix)
{
    gManagerImpl->setWorldMatrix(matrix);
}

// The light and material setters store without comparing; the next draw
// sends them all.

void Manager::setLightPosition(int index, const Math::Vector3& position)
{
    // Light 2 at (5, 6, 7) puts 5 in mLightPosX[2], 6 in mLightPosY[2] and 7 in mLightPosZ[2]. The
    // index has to be 0 to 3.
    gManagerImpl->mLightPosX[index] = position.x;
    gManagerImpl->mLightPosY[index] = position.y;
    gManagerImpl->mLightPosZ[index] = position.z;
    gManagerImpl->mLightingChanged = true;
}

void Manager::setLightColor(int index, const Math::Vector3& color)
{
    gManagerImpl->mLightColor[index] = color;
    gManagerImpl->mLightingChanged = true;
}

void Manager::setLightIntensity(int index, float intensity)
{
    gManagerImpl->mLightIntensity[index] = intensity;
    gManagerImpl->mLightingChanged = true;
}

namespace {

void setColor(Math::Vector4* to, const Math::Vector3& color)
{
    // w is left alone because the diffuse and specular vectors keep transparency and sharpness
    // there. Colour and w can therefore be set in either order.
    to->x = color.x;
    to->y = color.y;
    to->z = color.z;
    gManagerImpl->mLightingChanged = true;
}

} // namespace

void Manager::setAmbientColor(const Math::Vector3& color)
{
    setColor(&gManagerImpl->mAmbientColor, color);
}

void Manager::setDiffuseColor(const Math::Vector3& color)
{
    setColor(&gManagerImpl->mDiffuseColor, color);
}

void Manager::setTransparency(float transparency)
{
    gManagerImpl->mDiffuseColor.w = transparency;
    gManagerImpl->mLightingChanged = true;
}

void Manager::setSpecularColor(const Math::Vector3& color)
{
    setColor(&gManagerImpl->mSpecularColor, color);
}

void Manager::setSpecularSharpness(float sharpness)
{
    gManagerImpl->mSpecularColor.w = sharpness;
    gManagerImpl->mLightingChanged = true;
}

void Manager::setEmissionColor(const Math::Vector3& color)
{
    setColor(&gManagerImpl->mEmissionColor, color);
}

void Manager::setEyePosition(const Math::Vector3& position)
{
    gManagerImpl->mEyePosition = Math::Vector4(position);
    gManagerImpl->mLightingChanged = true;
}

void Manager::setTexture(Texture texture)
{
    gManagerImpl->setTexture(texture);
}

void Manager::setVertexBuffer(VertexBuffer vertexBuffer)
{
    gManagerImpl->setVertexBuffer(vertexBuffer);
}

void Manager::setIndexBuffer(IndexBuffer indexBuffer)
{
    gManagerImpl->setIndexBuffer(indexBuffer);
}

void Manager::draw(int startVertex, int primitiveCount, int primitiveType)
{
    gManagerImpl->draw(startVertex, primitiveCount, primitiveType);
}

void Manager::drawIndexed(int startIndex, int primitiveCount, int primitiveType)
{
    gManagerImpl->drawIndexed(startIndex, primitiveCount, primitiveType);
}

} // namespace Tarvik::Graphics
