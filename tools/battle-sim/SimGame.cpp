/*
 * Runs the game's play state without its normal main loop: construction brings up input, the
 * seeded generator, the singletons and the play state, and each update then plays one frame by
 * hand. Key presses fed between updates reach the game on the next one. A save can be loaded into
 * the play state that already exists.
 */
#include "SimGame.h"

#include "flow/GameRoot.h"
#include "flow/play/PlayModes.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "interface/sound/SoundEffectQueue.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/Input/Manager.h"

// Null until the constructor has stored the play state: the sequence is registered before that, so
// scripts asking during its construction find none.
ScriptHost::PlayState* SimGame::SequenceView::playState()
{
    return mGame.mPlayState.isSet() ? &mGame.mPlayState->scriptHost() : nullptr;
}

// Without a window nothing is set up and mReady stays false; update and load use the play state
// unchecked, so they must not be called then.
SimGame::SimGame(int32_t seed) : mEngine("battle-sim"), mSequence(*this), mFrames(0), mReady(false), mDecideHeld(false)
{
    if (!mEngine.hasWindow()) {
        return;
    }
    Buttons::setDefaults();
    Configuration::instance().read();
    Buttons::create();
    mEngine.readKeys(true);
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

// Takes things down in reverse: the play state goes while the singletons still exist, and those go
// last to first. An entry may lack either function.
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
    // Input comes first, then the buttons, then the play state, so a key fed before this call
    // counts in this same frame.
    Tarvik::Input::Manager::instance().update(1.0f, Tarvik::Math::Vector2(0.0f, 0.0f));
    Buttons::update();
    mPlayState->update();
    pictures.queues().flushAll();
    SoundEffectQueue::instance()->update();
    pictures.endFrame();
    ++mFrames;
}

// Only changes are fed, so callers may repeat a state every frame; a second press needs a release
// in between.
void SimGame::holdDecide(bool held)
{
    if (held == mDecideHeld) {
        return;
    }
    mDecideHeld = held;
    Tarvik::Input::Manager::instance().keyboard().feed('X', held);
}

// On failure problem holds a UTF-8 message; on success it is left untouched.
bool SimGame::load(int32_t slot, std::string& problem)
{
    SaveDocument save;
    if (!save.read(slot)) {
        // As the load dialog tells a slot whose file it cannot read from an
        // empty one.
        char path[kSavePathCapacity];
        saveFilePath(path, slot);
        const std::string named = std::to_string(slot) + " (" + path + ")";
        problem = saveFileExists(slot) ? "the save in slot " + named + " is damaged: it cannot be read"
                                       : "no save to read in slot " + named;
        return false;
    }
    String reason;
    if (!mPlayState->load(save.root(), reason)) {
        problem = std::string("the save in slot ") + std::to_string(slot) + " does not load: " +
                  Tarvik::cp932ToUtf8(reason.text() ? reason.text() : "");
        return false;
    }
    return true;
}
