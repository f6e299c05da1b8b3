#pragma once

#include <cstdint>

class FieldSite;

namespace PlayModes {
class Battle;
}

// The 90 frames between an encounter and its battle: the music stops, the
// camera tilts down and widens, the screen fades to black from frame 40,
// and the battle goes to the play state on the 91st step. Held by the field
// site while it runs; a battle it still holds dies with it.
class EncounterTransition {
public:
    static constexpr int32_t kFrames = 90;
    static constexpr int32_t kFadeFrame = 40;
    static constexpr const char* kSoundName = "encounter";

    // Takes the battle over.
    EncounterTransition(FieldSite* owner, PlayModes::Battle* battle);
    ~EncounterTransition();
    EncounterTransition(const EncounterTransition&) = delete;
    EncounterTransition& operator=(const EncounterTransition&) = delete;

    // One frame; true once the battle has been handed to the play state.
    bool step();

    int32_t counter() const { return mCounter; }
    // Null once handed over.
    PlayModes::Battle* battle() const { return mBattle; }

private:
    FieldSite* mOwner;
    PlayModes::Battle* mBattle;
    int32_t mCounter = 0;
};
