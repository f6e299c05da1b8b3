#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"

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
    // The pixels (rows of X8R8G8B8, top row first, pitch width x 4) go to the
    // image-file writer, which picks TGA, DDS or BMP by the name's extension;
    // it joins here with the textures. Until then the frame is read and
    // dropped.
    mScreenshotRequested = false;
}

} // namespace Tarvik::Graphics
