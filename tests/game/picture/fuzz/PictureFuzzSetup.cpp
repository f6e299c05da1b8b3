// The fuzz program's engine: the graphics manager over the recording device
// (nothing is drawn, textures decode as ever) and the file layer, on which a
// texture file that is missing is logged.
#include "PictureFuzzTarget.h"

#include "ManagerImpl.h"

#include "foundation/files/ResourceCache.h"
#include "RecordingDevice.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <memory>

void pictureFuzzSetup()
{
    static std::shared_ptr<platform::gpu::Recorder> recorder = std::make_shared<platform::gpu::Recorder>();
    Tarvik::Graphics::setSystemFactory(
        [](Tarvik::WindowHandle) { return platform::gpu::createRecordingSystem(recorder); });
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    recorder->capabilities.vertexShaderVersion = 0x101;
    recorder->capabilities.pixelShaderVersion = 0x200;
    Tarvik::Graphics::Manager::create(nullptr, 800, 600, false, true, false);
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    ResourceCache::create();
}
