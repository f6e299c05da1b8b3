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

    MotionCommand() = default;
    MotionCommand(const char* name, int32_t time, int32_t p0, int32_t p1, int32_t p2, int32_t p3);
    MotionCommand(const MotionCommand&) = delete;
    MotionCommand& operator=(const MotionCommand&) = delete;

    // One "command" attribute: name, time, then the four parameters.
    void save(Nml::Element& element) const;
    // From one "command" attribute, each number any int through the check;
    // values that are missing read as 0.
    void read(const Nml::Attribute& attribute, Nml::NumberCheck& check);

    String name;
    // A "wait" never holds a negative time.
    int32_t time = 0;
    int32_t parameters[kParameterCount] = {0, 0, 0, 0};

private:
    void clampWait();
};
