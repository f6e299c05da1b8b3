#pragma once

#include "script/Expression.h"

#include <cstdint>

namespace Nml {
struct NumberDeclaration;
}

// The sixteen built-in functions of the expressions, in the order their names
// are matched.
namespace ExpressionFunctions {

// A "func" whose body calls a function already being evaluated reads 0
// there; a chain of distinct functions stops at this depth.
constexpr int32_t kMaxDepth = 32;

// The index of the function with exactly that name, -1 when none has it.
int32_t find(const char* name);
int32_t count();
// The name of the function at the index, in the order of matching.
const char* name(int32_t function);
// The number the function takes, its index the argument's (0 or 1), with
// the range of what it stands for; null when the function takes none.
const Nml::NumberDeclaration* numberArgument(int32_t function);

// What the first argument of a function names.
enum class Argument {
    kOther,
    kInteger,
    kFlag,
    kFunction,
    kTool,
};
Argument firstArgument(int32_t function);
// The function's value for the call's arguments; 0 for an unknown function,
// for missing arguments and for a part of the game that is not there (no
// game, no field site, no battle).
int32_t call(const Expression::Call& call);

} // namespace ExpressionFunctions
