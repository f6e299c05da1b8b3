#pragma once

#include <string>
#include <vector>

// The game's side of a scene set, as the tests set and watch it: terrains
// that remember what they were asked (the sequence's frame counter is the
// seams' double, SeamDoubles::setSequenceCount).
namespace FakeSceneServices {

// What every terrain made since the last reset was asked, in order:
// "load <path>" and "draw <time>".
const std::vector<std::string>& terrainCalls();
// Terrains made and not yet destroyed.
int liveTerrains();
void reset();

} // namespace FakeSceneServices
