#pragma once

#include "foundation/save/PlayTime.h"

#include <memory>
#include <string>
#include <vector>

// The flow layer's play state, which the saves hold only by pointer.
class PlayState;

// The play state as far as a save sees it, standing in for the flow layer's:
// the play time, the loop counter and the log, written as the game writes
// them. A save whose root carries "refused" loads as none, as one naming what
// the game lacks does; one without "field" is refused at sight, as in a game
// with field sites.
//
// It takes no name of the game's: a test hands it to the saves through
// handle(), and takes a loaded one back with loaded(), so no program can
// hold two classes of one name.
struct FakePlayState {
    PlayTime time;
    int loop = 0;
    std::vector<std::string> log;

    const PlayState* handle() const { return reinterpret_cast<const PlayState*>(this); }
    static const FakePlayState& of(const PlayState& state) { return reinterpret_cast<const FakePlayState&>(state); }
    static std::unique_ptr<FakePlayState> loaded(PlayState* state)
    {
        return std::unique_ptr<FakePlayState>(reinterpret_cast<FakePlayState*>(state));
    }
};
