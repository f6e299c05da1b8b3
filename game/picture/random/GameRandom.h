#pragma once

#include "Tarvik/Base/Random.h"
#include "Tarvik/Math/Vector.h"

#include <cstdint>

// The one generator every random number of the game comes from: the engine's
// xorshift generator seeded with the calendar time. One instance lives
// between create and destroy.
class GameRandom {
public:
    // Seeds with the time in seconds. When an instance exists already it is
    // kept and the result is null.
    static GameRandom* create();
    // The same with a fixed seed, so that a test can replay a sequence.
    static GameRandom* createSeeded(int32_t seed);
    // Null before create and after destroy.
    static GameRandom* instance();
    static void destroy();

    int32_t seed() const { return mSeed; }

    // All 32 bits of the next output.
    int32_t next();
    // 0 .. n - 1 (n > 0).
    int32_t getInt(int32_t n);
    bool getBool();
    // [0, x) for x > 0.
    float getFloat(float x);

    // A unit direction with yaw and pitch drawn, in that order, from the two
    // ranges (degrees, z up).
    void direction(Tarvik::Math::Vector3& out, float yawMin, float yawMax, float pitchMin, float pitchMax);
    // The same with both ranges centred on 0.
    void directionSpread(Tarvik::Math::Vector3& out, float yawSpread, float pitchSpread);
    // A point of the plane z = 0, its distance uniform in [0, radius).
    void pointInDisc(Tarvik::Math::Vector3& out, float radius);
    // A point whose distance is uniform in [0, radius).
    void pointInBall(Tarvik::Math::Vector3& out, float radius);
    // A point of the box of those half sizes; a zero half size draws nothing.
    void pointInBox(Tarvik::Math::Vector3& out, float hx, float hy, float hz);

private:
    explicit GameRandom(int32_t seed);

    Tarvik::Random mRandom;
    int32_t mSeed;
};
