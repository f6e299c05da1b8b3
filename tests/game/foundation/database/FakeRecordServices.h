#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Stand-ins for foundation/database/RecordServices.h.

// A fake talk-window face: every non-empty name has one.
class Face {
public:
    std::string name;
};

namespace FakeServices {

// The fractions of the coming GameRandom float draws, each in [0, 1): a draw
// of [0, x) gives fraction × x. The list repeats; empty means always 0.
void setRandomFractions(std::initializer_list<float> fractions);
// The number of float draws made since the last setRandomFractions.
int32_t floatDraws();

} // namespace FakeServices
