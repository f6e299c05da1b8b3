#pragma once

#include "foundation/containers/AutoPtr.h"
#include "script/ScriptHost.h"

#include <cstdint>

class PlayState;
class TitleScreen;
namespace Nml {
class Document;
}

// The top of the game's own state: the title screen or the play state, never
// both, the in-memory save that the camp menu's quick save writes (it lasts
// until the program ends), and the frame counter that interface pictures use
// as their clock. The game root makes it in its first sub-step and updates
// it once per sub-step. Main thread only.
class Sequence : public ScriptHost::Sequence {
public:
    // Update results.
    enum : int32_t { kGoOn = 0, kEndGame = 2 };

    // Makes the sequence, which opens the title, unless one exists.
    static void create();
    // Null before create and after destroy.
    static Sequence* instance();
    static void destroy();

    // One frame: button 23 and a requested return open a fresh title; the
    // title or the play state runs. kEndGame when the title's "終了" was
    // chosen.
    int32_t update();
    // The next update closes whatever runs and opens a new title.
    void requestTitle() override { mTitleRequested = true; }
    // Replaces the in-memory save by the play state's save elements.
    void storeMemorySave(const ::PlayState& playState);

    // What runs: one of the two, or neither between a close and the next
    // update.
    ::PlayState* runningPlayState() const { return mPlayState.get(); }
    TitleScreen* title() const { return mTitle.get(); }
    const Nml::Document* memorySave() const { return mMemorySave.get(); }
    int32_t frameCounter() const { return mFrameCounter; }

    // What the scripts read of the game: the running play state, or null at
    // the title.
    ScriptHost::PlayState* playState() override;
    int32_t count() const override { return mFrameCounter; }

    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

private:
    Sequence();
    ~Sequence() override;

    void closeModes();
    // A play state from the in-memory save, or null (with a log line) when
    // the load refuses it.
    ::PlayState* loadMemorySave();

    AutoPtr<::PlayState> mPlayState;
    AutoPtr<TitleScreen> mTitle;
    AutoPtr<Nml::Document> mMemorySave;
    int32_t mFrameCounter;
    bool mTitleRequested;
};
