#pragma once

#include "Tarvik/Base/ReferenceType.h"

#include "platform/audio/Buffer.h"

#include <memory>

namespace Tarvik {
namespace Sound {

class WaveImpl;

class PlayerImpl : public ReferenceType {
public:
    // A copy of the wave's buffer; holds a reference to the wave.
    explicit PlayerImpl(WaveImpl* wave);
    // A streaming ring of size bytes, filled with silence.
    PlayerImpl(int bits, int size, int freq, int channelN);
    // Stops and releases the buffer, then the wave.
    ~PlayerImpl();

    void play(bool loop);
    void stop();
    // Both refuse (false, nothing written) a range the mixer may be reading.
    bool write(int pos, const void* data, int size);
    bool fillSilence(int pos, int size);

    std::unique_ptr<platform::audio::Buffer> mBuffer;
    WaveImpl* mWave;
    bool mEightBit;
    // The ring's size for a streaming player; 0 for a copy of a wave.
    int mSize;

private:
    bool isBeingPlayed(int pos, int size) const;
};

} // namespace Sound
} // namespace Tarvik
