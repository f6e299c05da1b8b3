#pragma once

#include <cstdint>

class PlayState;

// The energy that battles spend: a drain is shown as the energy box running
// down over 60 frames and holding for 61 more; only then does "energy"
// change (after every member's EP was refilled, while energy was left).
// Main thread only.
class EnergyMeter {
public:
    // Frames over which the number runs down, and updates until the drain
    // is paid.
    static constexpr int32_t kRunDown = 60;
    static constexpr int32_t kShown = 120;

    explicit EnergyMeter(PlayState& owner);
    EnergyMeter(const EnergyMeter&) = delete;
    EnergyMeter& operator=(const EnergyMeter&) = delete;

    // trunc(maximum energy x fraction + amount) more to pay; the animation
    // starts again. A drain started while another is shown adds to it, so
    // neither is lost.
    void drain(int32_t amount, double fraction);
    // One frame; 1 when idle, else 0.
    int32_t update();

    int32_t pending() const { return mPending; }
    int32_t counter() const { return mCounter; }
    // The energy the box showed at the last update of a drain.
    int32_t shownEnergy() const { return mShown; }

private:
    PlayState& mOwner;
    int32_t mCounter = 0;
    int32_t mPending = 0;
    int32_t mShown = 0;
};
