/*
 * Holds voices until their delay has run out, starts them and drops them once they fall silent.
 * add only records a voice; both the countdown and the start happen in update, so nothing queued
 * sounds until that runs.
 */
#include "interface/sound/SoundEffectQueue.h"

#include "foundation/configuration/ConfigurationHooks.h"

namespace {

SoundEffectQueue* gSoundEffectQueue = nullptr;

} // namespace

void SoundEffectQueue::create()
{
    if (!gSoundEffectQueue) {
        gSoundEffectQueue = new SoundEffectQueue();
    }
}

SoundEffectQueue* SoundEffectQueue::instance()
{
    return gSoundEffectQueue;
}

void SoundEffectQueue::destroy()
{
    delete gSoundEffectQueue;
    // Cleared so that instance gives null and create can make a new queue.
    gSoundEffectQueue = nullptr;
}

void SoundEffectQueue::add(Tarvik::Sound::Player player, int32_t delay)
{
    Voice* voice = mVoices.addNew();
    voice->player = player;
    voice->delay = delay;
    voice->started = false;
    ++mAdded;
}

void SoundEffectQueue::update()
{
    // With a delay of 2, two updates count down, the third starts the voice, and the fourth is the
    // first that can remove it. The loop header has no step because erase takes the place of next.
    for (List<Voice>::Iterator it(mVoices); !it.atEnd();) {
        Voice* voice = it.current();
        if (!voice->started) {
            if (voice->delay > 0) {
                --voice->delay;
            } else {
                // An own voice still sounding from an earlier play is left to
                // finish rather than restarted.
                if (!voice->player.isPlaying()) {
                    voice->player.setVolume(gSoundEffectVolume);
                    voice->player.play(false);
                }
                voice->started = true;
            }
            it.next();
        } else if (!voice->player.isPlaying()) {
            it.erase(mVoices);
        } else {
            it.next();
        }
    }
}
