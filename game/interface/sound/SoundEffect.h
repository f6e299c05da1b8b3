#pragma once

#include "foundation/text/String.h"

#include "Tarvik/Sound/Player.h"
#include "Tarvik/Sound/Wave.h"

#include <cstdint>

// A short sound played by name: its wave is shared through the resource
// cache's wave table, and it keeps a voice of its own for immediate plays.
// Main thread only.
class SoundEffect {
public:
    SoundEffect() = default;
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;
    // Gives the wave back to the resource cache.
    ~SoundEffect();

    // Takes the wave of that file from the resource cache, giving back the
    // one held before.
    void set(const char* name, const char* path);

    // A wave still loading, or one that failed, plays nothing (it is skipped,
    // not deferred). newVoice: a further voice, through the sound-effect
    // queue after `delay` frames; several sound together. Otherwise the own
    // voice: at once when delay is 0 (unless it is still playing), else
    // through the queue.
    void play(int32_t delay, bool newVoice);
    void play(int32_t delay) { play(delay, false); }

    const String& name() const { return mName; }
    const Tarvik::Sound::Wave& wave() const { return mWave; }
    const Tarvik::Sound::Player& ownVoice() const { return mOwnVoice; }

private:
    void releaseWave();

    Tarvik::Sound::Wave mWave;
    Tarvik::Sound::Player mOwnVoice;
    String mName;
};
