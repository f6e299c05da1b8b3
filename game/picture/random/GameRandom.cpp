/*
 * Serves random numbers, directions and points from one shared generator. Every draw moves the
 * same sequence on, so a replay from a fixed seed needs the same calls in the same order.
 */
#include "picture/random/GameRandom.h"

#include "picture/math/GameMath.h"

#include <ctime>

namespace {

GameRandom* gGameRandom = nullptr;

} // namespace

GameRandom::GameRandom(int32_t seed) : mRandom(Tarvik::Random::create(seed)), mSeed(seed) {}

GameRandom* GameRandom::create()
{
    return createSeeded(static_cast<int32_t>(std::time(nullptr)));
}

GameRandom* GameRandom::createSeeded(int32_t seed)
{
    if (gGameRandom) {
        return nullptr;
    }
    gGameRandom = new GameRandom(seed);
    return gGameRandom;
}

GameRandom* GameRandom::instance()
{
    return gGameRandom;
}

void GameRandom::destroy()
{
    delete gGameRandom;
    // Cleared so that instance gives null and a later create can succeed.
    gGameRandom = nullptr;
}

int32_t GameRandom::next()
{
    return mRandom.getInt();
}

int32_t GameRandom::getInt(int32_t n)
{
    return mRandom.getInt(n);
}

bool GameRandom::getBool()
{
    return getInt(2) == 0;
}

float GameRandom::getFloat(float x)
{
    return mRandom.getFloat(x);
}

void GameRandom::direction(Tarvik::Math::Vector3& out, float yawMin, float yawMax, float pitchMin, float pitchMax)
{
    // Separate statements fix yaw before pitch; as two arguments of one call their order would be
    // unspecified.
    const float yaw = yawMin + getFloat(yawMax - yawMin);
    const float pitch = pitchMin + getFloat(pitchMax - pitchMin);
    GameMath::directionFromAngles(out, yaw, pitch);
}

void GameRandom::directionSpread(Tarvik::Math::Vector3& out, float yawSpread, float pitchSpread)
{
    direction(out, -yawSpread / 2.0f, yawSpread / 2.0f, -pitchSpread / 2.0f, pitchSpread / 2.0f);
}

void GameRandom::pointInDisc(Tarvik::Math::Vector3& out, float radius)
{
    // A uniform distance crowds points toward the centre: half of them fall within half the
    // radius, a quarter of the disc's area.
    const float r = getFloat(radius);
    directionSpread(out, 360.0f, 0.0f);
    out *= r;
}

void GameRandom::pointInBall(Tarvik::Math::Vector3& out, float radius)
{
    const float r = getFloat(radius);
    // Pitch is uniform from -90 to 90 degrees, so directions also gather toward the poles.
    directionSpread(out, 360.0f, 180.0f);
    out *= r;
}

void GameRandom::pointInBox(Tarvik::Math::Vector3& out, float hx, float hy, float hz)
{
    out.set(0.0f, 0.0f, 0.0f);
    if (hx != 0.0f) {
        // A half size of 2 gives [-2, 2).
        out.x = getFloat(2.0f * hx) - hx;
    }
    if (hy != 0.0f) {
        out.y = getFloat(2.0f * hy) - hy;
    }
    if (hz != 0.0f) {
        out.z = getFloat(2.0f * hz) - hz;
    }
}
