#pragma once

#include "database/Database.h"

#include <cstdint>

class VariableStore;

// The integer variables named after a site: its name followed by ".出現"
// (offered by the destination choice), ".固定" and ".レベル" (its fixed enemy
// level). The data declares them in "head.txt"; a site the declarations
// forgot reads as closed and unfixed instead of stopping the game.
namespace SiteVariables {

constexpr const char* kOpened = ".出現";
constexpr const char* kFixed = ".固定";
constexpr const char* kLevel = ".レベル";

// The variable of that site and suffix, or null when none is declared.
int32_t* find(VariableStore& variables, const Database::Site& site, const char* suffix);
// Its value, 0 when it is not declared.
int32_t value(VariableStore& variables, const Database::Site& site, const char* suffix);

} // namespace SiteVariables
