#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace Sound {

class PlayerImpl;
class Wave;

// A voice: either a copy of a wave's buffer (it shares the samples and holds
// the wave), or a streaming ring that its owner keeps filling. A wave's copy
// is used on the main thread; a streaming player belongs to the one thread
// that feeds it.
class Player : public Handle<PlayerImpl> {
public:
    using Impl = PlayerImpl;

    Player() = default;
    // A copy of a ready wave without error.
    static Player create(const Wave& wave);
    // A streaming ring of bufferSize bytes of silence; it must hold more than
    // 1/16 second.
    static Player create(int bitsPerSample, int bufferSize, int frequency, int channelN);

    // From position 0; a streaming player always loops.
    void play(bool loop);
    // Stops and rewinds to position 0.
    void stop();
    // 0 is full volume, -100 silence; other values leave the volume as it was.
    void setVolume(int decibels);
    bool isPlaying() const;
    // The play cursor in bytes.
    int position() const;
    // Streaming players: copies size bytes into the ring at pos; false, with
    // nothing written, while the mixer may be reading any of those bytes.
    bool write(int pos, const void* data, int size);

private:
    explicit Player(PlayerImpl* impl) : Handle<PlayerImpl>(impl) {}
};

} // namespace Sound
} // namespace Tarvik
