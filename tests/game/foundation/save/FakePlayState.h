#pragma once

#include "foundation/save/PlayTime.h"

#include <string>
#include <vector>

// The play state as far as a save sees it, standing in for the flow layer's:
// the play time, the loop counter and the log, written as the game writes
// them. A save whose root carries "refused" loads as none, as one naming what
// the game lacks does; one without "field" is refused at sight, as in a game
// with field sites.
class PlayState {
public:
    PlayTime time;
    int loop = 0;
    std::vector<std::string> log;
};
