/*
 * Ties a named wave from the resource cache to the voices that play it. set has to come first;
 * play then either starts the effect's own voice or hands a voice to the queue, which starts it in
 * a later update.
 */
#include "interface/sound/SoundEffect.h"

#include "interface/sound/SoundEffectQueue.h"

#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/files/ResourceCache.h"

SoundEffect::~SoundEffect()
{
    releaseWave();
}

void SoundEffect::releaseWave()
{
    // The cache gets its reference back while mWave still holds the wave, so this comes before
    // mWave.release().
    if (mWave && ResourceCache::instance()) {
        ResourceCache::instance()->waves().release(mWave);
    }
    mOwnVoice.release();
    mWave.release();
}

void SoundEffect::set(const char* name, const char* path)
{
    releaseWave();
    mName.assign(name);
    if (path && ResourceCache::instance()) {
        mWave = ResourceCache::instance()->waves().acquire(path);
    }
}

void SoundEffect::play(int32_t delay, bool newVoice)
{
    if (!mWave.isReady() || mWave.isError()) {
        return;
    }
    SoundEffectQueue* queue = SoundEffectQueue::instance();
    if (newVoice) {
        if (queue) {
            queue->add(Tarvik::Sound::Player::create(mWave), delay);
        }
        return;
    }
    if (!mOwnVoice) {
        mOwnVoice = Tarvik::Sound::Player::create(mWave);
    }
    // The queue gets the same own voice, not a new one, and sets its volume when it starts.
    if (delay != 0) {
        if (queue) {
            queue->add(mOwnVoice, delay);
        }
        return;
    }
    if (mOwnVoice.isPlaying()) {
        return;
    }
    mOwnVoice.setVolume(gSoundEffectVolume);
    mOwnVoice.play(false);
}
