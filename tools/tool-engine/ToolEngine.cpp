/*
 * Brings up the engine's global managers in the constructor and takes them down in the destructor.
 * The window handle decides how far both go: while it is null, the sound, input and graphics
 * managers are neither created nor destroyed. readKeys reaches the input manager only through the
 * flag of one shared link object.
 */
#include "ToolEngine.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/WindowCreator/WindowCreator.h"

namespace {

// The archives and the load mode the game configures: plain files first.
const char* const kArchives[] = {"qempatch.dat", "qeme.dat", "qemebgm.dat"};

class IdleWindowLink : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return mActive; }
    int mouseWheel() override { return 0; }
    Tarvik::WindowHandle window() override { return nullptr; }

    bool mActive = false;
};

// Static because the input manager is given its address, and readKeys changes it after the
// constructor has returned.
IdleWindowLink gIdleLink;

} // namespace

ToolEngine::ToolEngine(const char* name) : mWindow(nullptr)
{
    gDebugStream.create();
    Tarvik::Threading::Manager::create(1);
    Tarvik::FileIO::Manager::create(kArchives, 3, 1);
    mWindow = Tarvik::WindowCreator::createBareWindow(name, 640, 480);
    if (mWindow == nullptr) {
        return;
    }
    Tarvik::Sound::Manager::create(mWindow);
    Tarvik::Input::Manager::create(&gIdleLink);
    Tarvik::Graphics::Manager::create(mWindow, 640, 480, false, false, false);
}

void ToolEngine::readKeys(bool on)
{
    gIdleLink.mActive = on;
}

ToolEngine::~ToolEngine()
{
    // The same test as the constructor's early return. The window goes last here because the sound
    // and graphics managers were created on its handle.
    if (mWindow != nullptr) {
        Tarvik::Graphics::Manager::destroy();
        Tarvik::Input::Manager::destroy();
        Tarvik::Sound::Manager::destroy();
        Tarvik::WindowCreator::destroyBareWindow(mWindow);
    }
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
}
