#pragma once

#include "database/Database.h"
#include "database/values/StatusValues.h"

#include <cstdint>
#include <vector>

class Member;

// What the defeated enemies of a fight leave: their score as money, the
// worth of their status values as technique points, the highest of each
// status value among them (the growth of a victory aims at it) and the tools
// they dropped. The victory pays it out.
class Spoils {
public:
    // The enemy member's score, worth, status maxima and one draw per drop
    // of its type.
    void add(const Member& member);

    // Not owned; a tool may occur several times.
    std::vector<const Database::Tool*> drops;
    int32_t techniquePoints = 0;
    int32_t money = 0;
    StatusValues highest;
};
