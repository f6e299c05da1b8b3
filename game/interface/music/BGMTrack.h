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
    // "loop" and "crossFade" lie within an hour: a scene's music lasts
    // minutes, and a number past that is a slip (samples or milliseconds
    // written for seconds). data-check holds them to the track's own length.
    static constexpr int32_t kLongestSeconds = 3600;
    // A factor of 10 plays the quietest music setting (10) at full volume,
    // so a larger one sounds as 10: it is read, with a log line.
    static constexpr int32_t kLoudestVolume = 10;

    BGMTrack();

    // A track without "file" or "loop", whose path does not fit, with a
    // text that is no number where a number stands, or with a number past its
    // bounds (loop and crossFade 0 to kLongestSeconds, volume from 0), stops
    // the program naming the track (and the list it stands in).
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
