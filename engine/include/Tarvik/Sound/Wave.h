#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace Sound {

class WaveImpl;

// A sound loaded from a WAV file into a buffer of its own format. Loading runs
// on the load thread; the first isReady after it parses the file. Main thread
// only.
class Wave : public Handle<WaveImpl> {
public:
    using Impl = WaveImpl;

    Wave() = default;
    // Starts loading the file; the sound manager must exist.
    static Wave create(const char* fileName);

    // False while loading (and for an empty handle); true once parsed, also
    // when the file could not be played (see isError).
    bool isReady() const;
    // The file failed to load, holds no samples, or is not 8- or 16-bit PCM
    // with one or two channels.
    bool isError() const;

private:
    friend class Player;
    explicit Wave(WaveImpl* impl) : Handle<WaveImpl>(impl) {}
};

} // namespace Sound
} // namespace Tarvik
