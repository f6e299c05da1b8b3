#include "ImageFiles.h"
#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Graphics/Texture.h"

#include <vector>

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

void ManagerImpl::captureBackBuffer()
{
    std::vector<std::uint32_t> pixels;
    gpu::Result result = mDevice->readBackBuffer(&pixels);
    ASSERT(result != gpu::INVALID_CALL && "GetBackBuffer : INVALID CALL");
    ASSERT(result != gpu::NOT_AVAILABLE && "CreateRenderTarget : NOT AVAILABLE");
    ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreateRenderTarget : OUT OF VIDEO MEMORY");
    ASSERT(result != gpu::OUT_OF_MEMORY && "CreateRenderTarget : OUT OF MEMORY");
    // Rows of X8R8G8B8, top row first, the back buffer's width apart. The
    // writer picks TGA, DDS or BMP by the name's extension and queues the file
    // on the load thread, which logs a failed write.
    int width = mPresentParameters.backBufferWidth;
    int height = width > 0 ? static_cast<int>(pixels.size() / static_cast<std::size_t>(width)) : 0;
    mLastScreenshot.release();
    if (result == gpu::OK && height > 0) {
        mLastScreenshot = queueImageFile(mScreenshotFileName.c_str(), width, height, width * 4, pixels.data());
    }
    if (mLastScreenshot) {
        mScreenshotWrites.push_back(mLastScreenshot);
    } else {
        mScreenshotState = SCREENSHOT_FAILED;
        ++mScreenshotCounts.failed;
    }
    mScreenshotRequested = false;
}

ScreenshotState ManagerImpl::screenshotState()
{
    if (mScreenshotState == SCREENSHOT_PENDING && mLastScreenshot && mLastScreenshot.isFinished()) {
        mScreenshotState = mLastScreenshot.isError() ? SCREENSHOT_FAILED : SCREENSHOT_WRITTEN;
    }
    return mScreenshotState;
}

void ManagerImpl::forgetWrittenScreenshots()
{
    std::erase_if(mScreenshotWrites, [this](const FileIO::OutFile& file) {
        if (!file.isFinished()) {
            return false;
        }
        ++(file.isError() ? mScreenshotCounts.failed : mScreenshotCounts.written);
        return true;
    });
}

} // namespace Tarvik::Graphics
