#include "SimGame.h"

#include "flow/GameRoot.h"
#include "flow/play/PlayModes.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "interface/sound/SoundEffectQueue.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

ScriptHost::PlayState* SimGame::SequenceView::playState()
{
    return mGame.mPlayState.isSet() ? &mGame.mPlayState->scriptHost() : nullptr;
}

SimGame::SimGame(int32_t seed) : mEngine("battle-sim"), mSequence(*this), mFrames(0), mReady(false)
{
    if (!mEngine.hasWindow()) {
        return;
    }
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
    }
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
