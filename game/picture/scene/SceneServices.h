#pragma once

#include <cstdint>

class SceneTerrain;

// What a scene set needs of the game above the picture layer: the game
// sequence's frame counter, which is the time of scenes, and new terrains of
// the field. The game flow and the field define these; tests link a double.
namespace SceneServices {

// The sequence's frame counter, one per game sub-step.
int32_t sequenceCount();
// An empty terrain, owned by the caller.
SceneTerrain* createTerrain();

} // namespace SceneServices
