#pragma once

#include "database/Database.h"
#include "foundation/text/String.h"

#include "Tarvik/FileIO/InFile.h"

#include <cstdint>
#include <string>
#include <vector>

class FieldSite;
class PlayState;

namespace PlayModes {
class DestinationChoice;
}

// The field site's pending map change: 32 frames of fading to black, the
// change itself (the new map with its start, or the destination choice when
// no file is given), then one idle frame. The fade back in is left to the
// picture manager's easing. One change at a time: a later request replaces
// a pending one. While the fade runs, the new map's terrain and document are
// read on the load thread, so that the change finds them read.
class MapTransition {
public:
    static constexpr int32_t kIdle = -1;
    // The one frame after a change was made, on which the site does nothing.
    static constexpr int32_t kChanged = -2;
    static constexpr int32_t kFadeFrames = 32;

    // Makes the world-map screen of a play state; while none is registered
    // the change makes the destination choice itself.
    using DestinationMaker = PlayModes::DestinationChoice* (*)(PlayState& state);
    static void setDestinationMaker(DestinationMaker maker);

    explicit MapTransition(FieldSite* owner);
    MapTransition(const MapTransition&) = delete;
    MapTransition& operator=(const MapTransition&) = delete;

    // Starts the fade towards the file's map of the target site, with the
    // player placed on the cell carrying position; an empty file leads to
    // the destination choice.
    void request(const Database::Site* target, const char* file, int32_t position);
    // One frame; false when the rest of the site's update must not run.
    bool step();

    // The party stood on its map with nothing to send it on: the arrivals
    // counted since then start again.
    void noteStoodFree() { mArrivals.clear(); }

    // Fading out towards a change.
    bool isPending() const { return mCounter >= 0; }
    int32_t counter() const { return mCounter; }
    const Database::Site* target() const { return mTarget; }
    const char* file() const { return mFile.text() ? mFile.text() : ""; }
    int32_t position() const { return mPosition; }

private:
    void change();
    // The file of the new map with that extension, requested when it exists.
    Tarvik::FileIO::InFile prefetched(const char* extension) const;

    FieldSite* mOwner;
    const Database::Site* mTarget = nullptr;
    int32_t mCounter = kIdle;
    String mFile;
    int32_t mPosition = 0;
    // A party sent to the same cell of a map this many times without having
    // stood free on any map in between is sent round for ever, behind a
    // black screen: a start script that changes to its own map, or links
    // whose arrivals stand on links back. Repeats far beyond any chain a
    // story makes are let through: scripts that change the map again on a
    // flag they set, cut-scenes that bring the party back to one spot again
    // and again.
    static constexpr int32_t kArrivalRepeats = 16;
    struct Arrival {
        std::string file;
        int32_t position;
    };
    // Ends the program naming the maps when the change to make repeats an
    // arrival too often.
    void checkArrival() const;

    std::vector<Arrival> mArrivals;
    // Held from the request until the change is made.
    Tarvik::FileIO::InFile mTerrainFile;
    Tarvik::FileIO::InFile mDocumentFile;
};
