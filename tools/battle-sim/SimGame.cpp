#include "SimGame.h"

#include "flow/GameRoot.h"
#include "flow/play/PlayModes.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "interface/sound/SoundEffectQueue.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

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

// A window that never has the focus: nothing is read from the devices.
class IdleWindowLink : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return false; }
    int mouseWheel() override { return 0; }
    SDL_Window* systemWindow() override { return nullptr; }
};

IdleWindowLink gIdleLink;

} // namespace

ScriptHost::PlayState* SimGame::SequenceView::playState()
{
    return mGame.mPlayState.isSet() ? &mGame.mPlayState->scriptHost() : nullptr;
}

SimGame::SimGame(int32_t seed) : mSequence(*this), mFrames(0), mReady(false)
{
    gDebugStream.create();
    Tarvik::Threading::Manager::create(1);
    Tarvik::FileIO::Manager::create(kArchives, 3, 1);
    if (!mWindow.create("battle-sim", 640, 480, false, ignoreMessages)) {
        return;
    }
    Tarvik::Sound::Manager::create(&mWindow);
    Tarvik::Input::Manager::create(&gIdleLink);
    Tarvik::Graphics::Manager::create(&mWindow, 640, 480, false, false, false);

    Buttons::setDefaults();
    Configuration::instance().read();
    // The root's own generator step keeps one that exists.
    GameRandom::createSeeded(seed);
    for (int32_t i = 0; i < GameRoot::singletonCount(); ++i) {
        if (GameRoot::singletonAt(i).create) {
            GameRoot::singletonAt(i).create();
        }
    }
    GameRoot::registerLayers();
    // Without a site the new game stays where its start script left it.
    PlayModes::setFieldSiteMaker(nullptr);
    ScriptHost::setSequence(&mSequence);
    mPlayState.reset(new PlayState());
    mReady = true;
}

SimGame::~SimGame()
{
    if (mReady) {
        mPlayState.reset();
        ScriptHost::setSequence(nullptr);
        for (int32_t i = GameRoot::singletonCount() - 1; i >= 0; --i) {
            if (GameRoot::singletonAt(i).destroy) {
                GameRoot::singletonAt(i).destroy();
            }
        }
        Tarvik::Graphics::Manager::destroy();
        Tarvik::Input::Manager::destroy();
        Tarvik::Sound::Manager::destroy();
        mWindow.destroy();
    }
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
}

void SimGame::update()
{
    // Nobody looks: every frame is a skipped one, as fast forward skips.
    Picture::Manager& pictures = *Picture::Manager::instance();
    pictures.setSkipping(true);
    pictures.beginFrame();
    mPlayState->update();
    pictures.queues().flushAll();
    SoundEffectQueue::instance()->update();
    pictures.endFrame();
    ++mFrames;
}
