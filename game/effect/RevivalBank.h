#pragma once

#include "Tarvik/Math/Vector.h"

class Unit;
namespace Picture {
class InstancePool;
}

namespace Effect {
namespace Bank {

// Fire wings behind a unit that rises again: two mirrored wings of eight
// rings, three clusters of six flames a ring, drawn from the middle outward
// one ring every 4 frames, with the revival sound.
class Revival {
public:
    static constexpr int32_t kRings = 8;
    static constexpr int32_t kClustersPerSide = 3;
    static constexpr int32_t kFlamesPerCluster = 6;
    static constexpr float kRingFrames = 4.0f;
    static constexpr float kFlameFrames = 2.0f;

    // The flames are skipped, with a log line, when the battle's flame
    // picture has no "main"; the sound plays either way.
    void play(Unit& unit);
    // Six flames scattered over a disc of radius 16 round the point, 2
    // frames apart, the first after the delay (frames).
    void fireCluster(Picture::InstancePool& pool, const Tarvik::Math::Vector3& point, float delay);
};

} // namespace Bank
} // namespace Effect
