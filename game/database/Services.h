#pragma once

#include <cstdint>

namespace Picture {
class Model;
}

// What the database needs from other layers. Each is declared here and
// defined by the layer that owns the thing: the script layer above for the
// compiled expressions, the picture layer below for the game's random
// generator, the interface below for the GUI pictures, the battle above for
// its units. Tests link small fakes.
namespace DatabaseServices {

// What the database holds of a compiled expression and of a battle unit:
// handles of the seam's own, never defined here, that it only passes back.
// The script layer's Expression and the battle's Unit stand behind them
// (ExpressionServices.cpp and UnitServices.cpp turn a handle back into one);
// a test double defines the handle itself.
class ExpressionHandle;
class UnitHandle;

// A new expression compiled from the whole text (Expression::compile with
// terminator 0); never null.
ExpressionHandle* compileExpression(const char* text);
// Expression::evaluate.
int32_t evaluateExpression(const ExpressionHandle& expression);
void deleteExpression(ExpressionHandle* expression);

// GameRandom::getInt: 0 .. n - 1.
int32_t randomInt(int32_t n);

// The model of that name in the GUI icon pictures, null when there is none.
const Picture::Model* findGuiIcon(const char* name);

// Unit::hpRatio, Unit::isActive and Member::level of the unit's member.
float unitHpRatio(const UnitHandle& unit);
bool unitIsActive(const UnitHandle& unit);
int32_t unitMemberLevel(const UnitHandle& unit);

} // namespace DatabaseServices
