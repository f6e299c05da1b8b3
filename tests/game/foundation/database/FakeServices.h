#pragma once

#include "FakeDocuments.h"

#include "foundation/text/String.h"
#include "picture/model/Model.h"

#include <cstdint>
#include <string>

// Stand-ins for what the database asks of the layers above it (see
// foundation/database/Services.h), for tests that link game_database alone.

// A fake compiled expression: the text read as a number.
class Expression {
public:
    int32_t value = 0;
};

// A fake battle unit with the three answers a trigger condition asks for.
class Unit {
public:
    float hpRatio = 1.0f;
    bool active = true;
    int32_t memberLevel = 0;
};


namespace FakeServices {

// The value every following GameRandom draw gives (taken modulo n).
void setRandom(int32_t value);
// Expressions compiled and not yet deleted: tests check nothing leaks past
// the database.
int32_t liveExpressions();

} // namespace FakeServices

