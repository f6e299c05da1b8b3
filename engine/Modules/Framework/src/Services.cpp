/*
 * Keeps the one table of functions through which the managers are brought up, updated and taken
 * down, and through which the program sleeps. The table starts filled with the real managers;
 * frameworkServices() hands it out by reference, so a caller can replace single entries in place.
 * The input manager gets its view of the window through a link object with static lifetime, whose
 * handle is set and cleared around the manager's life.
 */
#include "Services.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

namespace Tarvik {
namespace {

void createThreading(int extraThreadNumber)
{
    Threading::Manager::create(extraThreadNumber);
}

// What the input manager reads of the window each frame.
class InputWindowLink : public Input::WindowLink {
public:
    bool isActive() override { return WindowCreator().isActive(); }
    int mouseWheel() override { return WindowCreator().mouseWheel(); }
    WindowHandle window() override { return mWindow; }

    WindowHandle mWindow = nullptr;
};

InputWindowLink gInputWindowLink;

void createInput(WindowHandle window)
{
    // Set before the manager is created, so that the link already answers with this window if it
    // is asked during creation.
    gInputWindowLink.mWindow = window;
    Input::Manager::create(&gInputWindowLink);
}

void destroyInput()
{
    Input::Manager::destroy();
    // Cleared only after the manager is gone, so that it does not meet a null window while it
    // still exists.
    gInputWindowLink.mWindow = nullptr;
}

void updateInput(float pointerScale, const Math::Vector2& pointerOffset)
{
    Input::Manager::instance().update(pointerScale, pointerOffset);
}

FrameworkServices realServices()
{
    FrameworkServices services;
    services.createThreading = createThreading;
    services.destroyThreading = Threading::Manager::destroy;
    services.createFileIO = FileIO::Manager::create;
    services.destroyFileIO = FileIO::Manager::destroy;
    services.createSound = Sound::Manager::create;
    services.destroySound = Sound::Manager::destroy;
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
    // Assigns over the same object, so references handed out earlier stay valid and see the real
    // entries again.
    gServices = realServices();
}

} // namespace Tarvik
