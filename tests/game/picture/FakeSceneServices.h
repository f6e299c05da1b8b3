#pragma once

#include <string>
#include <vector>

// The game's side of a scene set, as the tests set and watch it: the
// sequence's frame counter and terrains that remember what they were asked.
namespace FakeSceneServices {

void setSequenceCount(int count);

// What every terrain made since the last reset was asked, in order:
// "load <path>" and "draw <time>".
const std::vector<std::string>& terrainCalls();
// Terrains made and not yet destroyed.
int liveTerrains();
void reset();

} // namespace FakeSceneServices
