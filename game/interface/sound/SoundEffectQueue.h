#pragma once

#include "foundation/containers/List.h"

#include "Tarvik/Sound/Player.h"

#include <cstdint>

// The sound effects that start later or sound as extra voices: the game root
// makes the singleton at start-up and updates it once per game step. A voice
// queued with delay d starts on the (d + 1)-th update after it was queued and
// leaves the queue once it has stopped. Main thread only.
class SoundEffectQueue {
public:
    struct Voice {
        Tarvik::Sound::Player player;
        int32_t delay = 0;
        bool started = false;
    };

    static void create();
    static SoundEffectQueue* instance();
    // Deletes the queue with all its voices.
    static void destroy();

    // Appends a voice, not started yet.
    void add(Tarvik::Sound::Player player, int32_t delay);
    void update();

    int32_t count() const { return mVoices.count(); }
    // Every voice queued since the queue was made: a voice that leaves as
    // another comes leaves the count above as it was, this one not.
    int64_t added() const { return mAdded; }

private:
    SoundEffectQueue() = default;
    SoundEffectQueue(const SoundEffectQueue&) = delete;
    SoundEffectQueue& operator=(const SoundEffectQueue&) = delete;

    List<Voice> mVoices;
    int64_t mAdded = 0;
};
