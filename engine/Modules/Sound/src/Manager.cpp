#include "Tarvik/Sound/Manager.h"

#include "ManagerImpl.h"
#include "ResultCodes.h"

#include "Tarvik/Base/Assert.h"

namespace Tarvik {
namespace Sound {

ManagerImpl* gManagerImpl = nullptr;

ManagerImpl::ManagerImpl() : mDirectSound(nullptr)
{
    HRESULT hr = DS_OK;
    mDevice = platform::audio::Device::open(&hr);
    ASSERT(SUCCEEDED(hr));
    mDirectSound = &mDevice->mixer();
    setPrimaryFormat();
}

ManagerImpl::ManagerImpl(platform::audio::Mixer& mixer) : mDirectSound(&mixer)
{
    setPrimaryFormat();
}

ManagerImpl::~ManagerImpl()
{
    // The device's callback stops before the mixer it pumps goes.
    mDevice.reset();
}

void ManagerImpl::setPrimaryFormat()
{
    // 16-bit mono at 44 100 Hz; the result does not matter, the output is
    // that format whatever the device makes of it.
    mDirectSound->setPrimaryFormat(platform::audio::Format{1, 44100, 16});
}

void Manager::create(WindowHandle window)
{
    static_cast<void>(window);
    ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl();
}

void Manager::destroy()
{
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

void createManagerOnMixer(platform::audio::Mixer& mixer)
{
    ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(mixer);
}

} // namespace Sound
} // namespace Tarvik
