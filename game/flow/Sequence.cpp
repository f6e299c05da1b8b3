#include "flow/Sequence.h"

#include "flow/play/PlayState.h"
#include "flow/TitleScreen.h"
#include "foundation/Nml/Document.h"
#include "foundation/configuration/Buttons.h"
#include "picture/manager/Manager.h"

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
    mTitleRequested = false;
    mPlayState.reset();
    mTitle.reset();
}

ScriptHost::PlayState* Sequence::playState()
{
    return mPlayState.isSet() ? &mPlayState->scriptHost() : nullptr;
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
            if (!started) {
                started = mMemorySave.isSet() ? new ::PlayState(mMemorySave->root()) : new ::PlayState();
            }
            mPlayState.reset(started);
            mTitle.reset();
            // The play state starts from black.
            Picture::Manager::instance()->setFade(255);
        }
        return result == TitleScreen::kLeave ? kEndGame : kGoOn;
    }
    if (mPlayState.isSet()) {
        mPlayState->update();
    }
    return kGoOn;
}
