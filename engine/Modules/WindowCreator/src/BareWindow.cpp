// Apart from the loop's source, so that a program taking a bare window links
// neither the loop nor the framework it calls.
#include "WindowHandleImpl.h"
#include "Tarvik/WindowCreator/WindowCreator.h"
#include "platform/window/Window.h"

namespace Tarvik {
namespace {

void dropMessage(platform::Window&, const platform::Message&) {}

} // namespace

WindowHandle WindowCreator::createBareWindow(const char* title, int width, int height)
{
    auto* window = new platform::Window;
    if (!window->create(title, width, height, false, dropMessage)) {
        delete window;
        return nullptr;
    }
    return windowHandle(window);
}

void WindowCreator::destroyBareWindow(WindowHandle window)
{
    platform::Window* bare = platformWindow(window);
    if (bare != nullptr) {
        bare->destroy();
        delete bare;
    }
}

} // namespace Tarvik
