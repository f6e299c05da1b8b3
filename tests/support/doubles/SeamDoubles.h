#pragma once

#include "database/Services.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// Doubles of the seams by which the lower layers ask the higher ones at link
// time (database/Services.h and RecordServices.h,
// picture/scene/SceneServices.h, interface/InterfaceServices.h). Each source
// here stands in for one of the game's service objects, so that a program
// links the doubles of exactly the layers it leaves out:
//   ExpressionDoubles  for game_script_services (the text read as a number)
//   RandomDoubles      for the draws of game_picture_services
//   FaceDoubles        for game_interface_services (faces and GUI icons)
//   UnitDoubles        for game_battle_services (the handle's own answers)
//   SequenceDoubles    for game_flow_services
//   TerrainDoubles     for game_terrain_services (no terrain)
// The answers below are the tests' to set; each starts as its comment says.

// A compiled expression of the doubles: its text read as a number.
class DatabaseServices::ExpressionHandle {
public:
    int32_t value = 0;
};

// A battle unit as a trigger's condition sees it.
class DatabaseServices::UnitHandle {
public:
    float hpRatio = 1.0f;
    bool active = true;
    int32_t memberLevel = 0;
};

namespace SeamDoubles {

// The values the following integer draws give in turn (modulo n), the list
// repeating; empty, as at the start, gives 0. Forgets the draws so far.
void setRandom(std::vector<int32_t> values);
// The n of every integer draw since the last setRandom.
const std::vector<int32_t>& randomDraws();
// The fractions of the coming float draws, each in [0, 1): a draw of [0, x)
// gives fraction x x. The list repeats; empty, as at the start, gives 0.
void setRandomFractions(std::initializer_list<float> fractions);
// The number of float draws since the last setRandomFractions.
int32_t floatDraws();

// Expressions compiled and not yet deleted: tests check that nothing leaks.
int32_t liveExpressions();

// Whether every non-empty name has a talk-window face and a GUI icon model
// of that name; at the start none has.
void setEveryNameFound(bool found);

// The game sequence's count that the interface and the scenes read; 0 at the
// start.
void setSequenceCount(int32_t count);

} // namespace SeamDoubles
