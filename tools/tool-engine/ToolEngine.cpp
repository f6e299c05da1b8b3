#include "ToolEngine.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"

namespace {

// The archives and the load mode the game configures: plain files first.
const char* const kArchives[] = {"qempatch.dat", "qeme.dat", "qemebgm.dat"};

void ignoreMessages(platform::Window&, const platform::Message&) {}

class IdleWindowLink : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return mActive; }
    int mouseWheel() override { return 0; }
    SDL_Window* systemWindow() override { return nullptr; }

    bool mActive = false;
};

IdleWindowLink gIdleLink;

} // namespace

ToolEngine::ToolEngine(const char* name) : mHasWindow(false)
{
    gDebugStream.create();
    Tarvik::Threading::Manager::create(1);
    Tarvik::FileIO::Manager::create(kArchives, 3, 1);
    if (!mWindow.create(name, 640, 480, false, ignoreMessages)) {
        return;
    }
    mHasWindow = true;
    Tarvik::Sound::Manager::create(&mWindow);
    Tarvik::Input::Manager::create(&gIdleLink);
    Tarvik::Graphics::Manager::create(&mWindow, 640, 480, false, false, false);
}

void ToolEngine::readKeys(bool on)
{
    gIdleLink.mActive = on;
}

ToolEngine::~ToolEngine()
{
    if (mHasWindow) {
        Tarvik::Graphics::Manager::destroy();
        Tarvik::Input::Manager::destroy();
        Tarvik::Sound::Manager::destroy();
        mWindow.destroy();
    }
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
}
