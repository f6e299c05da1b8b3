#pragma once

#include "foundation/text/String.h"

#include <cstdint>

namespace Nml {
class Attribute;
class Element;
class NumberCheck;
} // namespace Nml

// One entry of a field symbol's motion queue: a keyword ("move", "wait",
// "delete" ...), the frames it takes and four parameters. The first two are
// a step's dx and dy, or the first is a cell number; the others are only
// carried along and saved.
class MotionCommand {
public:
    static constexpr int32_t kParameterCount = 4;
    // The cells a "move" or "hop" crosses along each axis, either way: a
    // step of a cell or two, which keeps its target within the map's reach.
    static constexpr int32_t kLongestStep = 2;

    MotionCommand() = default;
    MotionCommand(const char* name, int32_t time, int32_t p0, int32_t p1, int32_t p2, int32_t p3);
    MotionCommand(const MotionCommand&) = delete;
    MotionCommand& operator=(const MotionCommand&) = delete;

    // One "command" attribute: name, time, then the four parameters.
    void save(Nml::Element& element) const;
    // From one "command" attribute, each number through the check by its
    // declaration; values that are missing read as 0. A move or hop of more
    // than kLongestStep cells fails the check.
    void read(const Nml::Attribute& attribute, Nml::NumberCheck& check);

    String name;
    // Never negative: a step of no frames takes one.
    int32_t time = 0;
    int32_t parameters[kParameterCount] = {0, 0, 0, 0};

    // For a "move" or a "hop", whether the two offsets step at most
    // kLongestStep cells; true for every other command.
    static bool stepsWithinReach(const char* name, int32_t dx, int32_t dy);

private:
    void clampTime();
};
