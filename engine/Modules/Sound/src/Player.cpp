#include "Tarvik/Sound/Player.h"

#include "PlayerImpl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Sound/Wave.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Tarvik {
namespace Sound {

Player Player::create(const Wave& wave)
{
    ASSERT(wave.isReady() && "Player::Player() : loading hasn't finished.");
    ASSERT(!wave.isError() && "Player::Player() : the wave has no samples.");
    return Player(new PlayerImpl(wave.mImpl));
}

Player Player::create(int bitsPerSample, int bufferSize, int frequency, int channelCount)
{
    // Wide enough that the size test cannot overflow for any arguments.
    const std::int64_t bits = bitsPerSample;
    const std::int64_t size = bufferSize;
    const std::int64_t freq = frequency;
    const std::int64_t channelN = channelCount;
    ASSERT((bits == 8 || bits == 16) && "Player::Player() : bitsPerSample must be 8 or 16.");
    ASSERT(((bits * freq * channelN / 8 / 16) < size) && "Player::Player() : bufferSize is too small. at least 1/16s");
    return Player(new PlayerImpl(bitsPerSample, bufferSize, frequency, channelCount));
}

void Player::play(bool loop)
{
    mImpl->play(loop);
}

void Player::stop()
{
    mImpl->stop();
}

void Player::setVolume(int decibels)
{
    // Hundredths of a decibel. A value outside -100..0 dB is refused by the
    // buffer, which keeps its volume; that is the intended effect.
    std::int64_t volume = std::int64_t{decibels} * 10000 / 100;
    mImpl->mBuffer->setVolume(static_cast<int>(std::clamp<std::int64_t>(volume, INT_MIN, INT_MAX)));
}

bool Player::isPlaying() const
{
    unsigned status = 0;
    mImpl->mBuffer->getStatus(&status);
    return (status & platform::audio::kStatusPlaying) != 0;
}

int Player::position() const
{
    int play = 0;
    mImpl->mBuffer->getCurrentPosition(&play, nullptr);
    return play;
}

bool Player::write(int pos, const void* data, int size)
{
    if (size == 0) {
        return true;
    }
    return mImpl->write(pos, data, size);
}

} // namespace Sound
} // namespace Tarvik
