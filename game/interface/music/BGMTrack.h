#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace Nml {
class Element;
}

// One piece of music of the track list "bgm/bgm.txt": the element's name is
// the track's name, "file" names "bgm/<file>.ogg", "loop" is where playback
// resumes when the stream ends (seconds), "crossFade" how long the end is
// mixed into the loop (seconds, 0.05 by default), "volume" a factor on the
// music volume (1 by default).
struct BGMTrack {
    static constexpr const char* kListPath = "bgm/bgm.txt";
    static constexpr int32_t kPathCapacity = 256;

    BGMTrack();

    // A track without "file" or "loop", whose path does not fit, or with a
    // text that is no number where a number stands, stops the program naming
    // the track (and the list it stands in).
    void read(const Nml::Element& element, const char* list);

    // The whole list, in document order.
    static void loadList(Array2D<BGMTrack>& tracks, const char* path);

    String name;
    String path;
    double loop;
    double crossFade;
    float volume;
    // Set by the music task when the file could not be read or decoded, so
    // that it is not tried again.
    bool failed;
};
