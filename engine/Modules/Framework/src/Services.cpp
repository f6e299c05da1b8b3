#include "Services.h"

#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

namespace Tarvik {
namespace {

void createThreading(int extraThreadNumber)
{
    Threading::Manager::create(extraThreadNumber);
}

void createFileIO(const char* const*, int, int)
{
    // The file I/O manager joins here.
}

void destroyFileIO()
{
}

void createSound(WindowHandle)
{
    // The sound manager joins here.
}

void destroySound()
{
}

void createInput(WindowHandle)
{
    // The input manager joins here.
}

void destroyInput()
{
}

void updateInput(float, const Math::Vector2&)
{
    // The input manager's per-frame update joins here.
}

FrameworkServices realServices()
{
    FrameworkServices services;
    services.createThreading = createThreading;
    services.destroyThreading = Threading::Manager::destroy;
    services.createFileIO = createFileIO;
    services.destroyFileIO = destroyFileIO;
    services.createSound = createSound;
    services.destroySound = destroySound;
    services.createInput = createInput;
    services.destroyInput = destroyInput;
    services.updateInput = updateInput;
    services.createGraphics = Graphics::Manager::create;
    services.destroyGraphics = Graphics::Manager::destroy;
    services.sleep = Threading::sleep;
    return services;
}

FrameworkServices gServices = realServices();

} // namespace

FrameworkServices& frameworkServices()
{
    return gServices;
}

void resetFrameworkServices()
{
    gServices = realServices();
}

} // namespace Tarvik
