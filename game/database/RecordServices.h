#pragma once

#include <cstdint>

class Face;

// What the shells, enemies and races need of other layers, beside
// Services.h: the game random's float draw and weighted choice (picture
// layer) and the faces of the talk window (interface layer).
namespace DatabaseServices {

// GameRandom::getFloat: [0, x).
float randomFloat(float x);
// WeightedChoice::pick over the weights: an index drawn with probability
// proportional to its weight.
int32_t weightedPick(const float* weights, int32_t count);
// FaceManager::find: null for an empty name or one no face has.
const Face* findFace(const char* name);

} // namespace DatabaseServices
