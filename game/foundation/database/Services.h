#pragma once

#include <cstdint>

class Expression;
class Unit;
namespace Picture {
class Model;
}

// What the database needs from the layers above it. Each is declared here
// and defined by the layer that owns the thing: the script layer for the
// compiled expressions, the picture layer for the game's random generator
// and the GUI pictures, the battle for its units. Tests link small fakes.
namespace DatabaseServices {

// A new expression compiled from the whole text (Expression::compile with
// terminator 0); never null.
Expression* compileExpression(const char* text);
// Expression::evaluate.
int32_t evaluateExpression(const Expression& expression);
void deleteExpression(Expression* expression);

// GameRandom::getInt: 0 .. n - 1.
int32_t randomInt(int32_t n);

// The model of that name in the GUI icon pictures, null when there is none.
const Picture::Model* findGuiIcon(const char* name);

// Unit::hpRatio, Unit::isActive and Member::level of the unit's member.
float unitHpRatio(const Unit& unit);
bool unitIsActive(const Unit& unit);
int32_t unitMemberLevel(const Unit& unit);

} // namespace DatabaseServices
