/*
 * Runs the game as one of two modes, title or play state, through a single instance. Each update
 * first acts on a request for the title, then runs the title if there is one, otherwise the play
 * state. The title's result picks the next step: a start swaps in a play state, a leave ends the
 * game. A game saved in memory outlives both modes, so a later title can offer it again.
 */
#include "flow/Sequence.h"

#include "flow/play/PlayState.h"
#include "flow/TitleScreen.h"
#include "foundation/Nml/Document.h"
#include "foundation/configuration/Buttons.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/DebugStream.h"

namespace {

Sequence* gSequence = nullptr;

} // namespace

void Sequence::create()
{
    if (!gSequence) {
        gSequence = new Sequence();
        ScriptHost::setSequence(gSequence);
    }
}

Sequence* Sequence::instance()
{
    return gSequence;
}

void Sequence::destroy()
{
    // Scripts lose the pointer before the object goes, so none is left dangling.
    if (gSequence) {
        ScriptHost::setSequence(nullptr);
    }
    delete gSequence;
    gSequence = nullptr;
}

Sequence::Sequence() : mFrameCounter(0), mTitleRequested(false)
{
    mTitle.reset(new TitleScreen(false));
}

Sequence::~Sequence()
{
    closeModes();
    mMemorySave.reset();
}

void Sequence::closeModes()
{
    // Without this the next update would build the title anew, and so would each one after it.
    mTitleRequested = false;
    mPlayState.reset();
    mTitle.reset();
}

ScriptHost::PlayState* Sequence::playState()
{
    return mPlayState.isSet() ? &mPlayState->scriptHost() : nullptr;
}

::PlayState* Sequence::loadMemorySave()
{
    // Checked as a save file is: a refused save is no game to hand over.
    ::PlayState* state = new ::PlayState(mMemorySave->root());
    if (state->isLoaded()) {
        return state;
    }
    gDebugStream << "Sequence : the game in memory does not load: " << state->loadProblem().text() << Tarvik::endl;
    delete state;
    return nullptr;
}

void Sequence::storeMemorySave(const ::PlayState& playState)
{
    mMemorySave.reset(new Nml::Document());
    playState.save(mMemorySave->root());
}

int32_t Sequence::update()
{
    ++mFrameCounter;
    if (Buttons::count(Buttons::kReturnToTitle) == 1) {
        requestTitle();
    }
    if (mTitleRequested) {
        closeModes();
        mTitle.reset(new TitleScreen(mMemorySave.isSet()));
    }
    if (mTitle.isSet()) {
        const int32_t result = mTitle->update();
        if (result == TitleScreen::kStart) {
            ::PlayState* started = mTitle->takePlayState();
            // No state from the title means the game in memory, if one is kept, else a new game;
            // null is left only when the memory save was refused.
            if (!started) {
                started = mMemorySave.isSet() ? loadMemorySave() : new ::PlayState();
            }
            if (!started) {
                // The title stays; the game in memory cannot be played, so
                // it is neither kept nor offered again.
                mMemorySave.reset();
                mTitle->withdrawMemoryLoad();
                return kGoOn;
            }
            mPlayState.reset(started);
            mTitle.reset();
            // The play state starts from black.
            Picture::Manager::instance()->setFade(255);
        }
        // result was read before the title was deleted; after a start the new play state gets its
        // first update in the next frame.
        return result == TitleScreen::kLeave ? kEndGame : kGoOn;
    }
    if (mPlayState.isSet()) {
        mPlayState->update();
    }
    return kGoOn;
}
