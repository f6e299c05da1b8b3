#pragma once

#include "foundation/containers/AutoPtr.h"
#include "ToolEngine.h"
#include "script/ScriptHost.h"

#include <cstdint>
#include <string>

class PlayState;

// The game without its frame, for one program run: the engine managers the
// framework would start (ToolEngine), the game root's singletons in their order with the
// game random seeded, every layer's script commands, and a new game's play
// state built by its start script. The play state has no field site, so a
// battle command makes the play state's battle at once. The expressions read
// this game as they read the sequence's. The working folder
// must be the run tree.
class SimGame {
public:
    explicit SimGame(int32_t seed);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // False when there is no screen to create the device on.
    bool isReady() const { return mReady; }
    PlayState& playState() { return *mPlayState; }

    // One frame as the game root runs it, drawing nothing; the buttons are
    // sampled first.
    void update();
    // The decide key (x) pressed or released from the next frame on, as a
    // player's keyboard would post it.
    void holdDecide(bool held);
    // Replaces the new game with the save in the run tree's slot, as the
    // title's load brings it back (without its field). False with the
    // reason.
    bool load(int32_t slot, std::string& problem);

private:
    // What the sequence gives the expressions: this game's play state and
    // the frames run. A game over's wish for the title goes unheard: the
    // tool has ended by then.
    class SequenceView : public ScriptHost::Sequence {
    public:
        explicit SequenceView(SimGame& game) : mGame(game) {}
        ScriptHost::PlayState* playState() override;
        int32_t count() const override { return mGame.mFrames; }
        void requestTitle() override {}

    private:
        SimGame& mGame;
    };

    // First in, last out: the game stands on it.
    ToolEngine mEngine;
    SequenceView mSequence;
    AutoPtr<PlayState> mPlayState;
    int32_t mFrames;
    bool mReady;
    bool mDecideHeld;
};
