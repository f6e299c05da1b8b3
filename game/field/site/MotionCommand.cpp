/*
 * Builds, saves and loads one entry of a symbol's motion queue. A command travels as one attribute
 * of six values, the name at 0, the time at 1 and the parameters at 2 to 5, so save() and read()
 * must keep the same order as the number table. A command built in code has its time clamped,
 * while a loaded one is held to the declared ranges and to the step limit.
 */
#include "field/site/MotionCommand.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"

#include <cstring>
#include <string>

namespace {

// A queued command: its name, then these.
constexpr Nml::NumberDeclaration kCommandNumbers[] = {
    {"command", 1, 0, INT32_MAX, 0, "frames a command takes"},
    {"command", 2, INT32_MIN, INT32_MAX, 0, "a step's offset across (move, hop) or a cell's number (go, jump)", true},
    {"command", 3, INT32_MIN, INT32_MAX, 0, "a step's offset down (move, hop)", true},
    {"command", 4, INT32_MIN, INT32_MAX, 0, "a value carried along"},
    {"command", 5, INT32_MIN, INT32_MAX, 0, "a value carried along"},
};
const Nml::NumberTable kCommandTable("save", "field.symbol.symbol", kCommandNumbers);

} // namespace

MotionCommand::MotionCommand(const char* commandName, int32_t frames, int32_t p0, int32_t p1, int32_t p2, int32_t p3)
    : time(frames), parameters{p0, p1, p2, p3}
{
    // A null name is stored as empty text, which counts as neither a move nor a hop.
    name.assign(commandName ? commandName : "");
    clampTime();
}

void MotionCommand::save(Nml::Element& element) const
{
    Nml::Attribute* attribute = element.addAttribute("command", name.text() ? name.text() : "");
    attribute->addValue(time);
    for (int32_t parameter : parameters) {
        attribute->addValue(parameter);
    }
}

void MotionCommand::read(const Nml::Attribute& attribute, Nml::NumberCheck& check)
{
    // Values past the end read as 0.
    name.assign(attribute.valueCount() > 0 ? attribute.value(0) : "");
    time = check.read(&attribute, kCommandTable.at("command", 1));
    for (int32_t i = 0; i < kParameterCount; ++i) {
        // Parameter i sits at value 2 + i, so the four parameters use the table's entries 2 to 5.
        parameters[i] = check.read(&attribute, kCommandTable.at("command", 2 + i));
    }
    if (!stepsWithinReach(name.text(), parameters[0], parameters[1])) {
        check.fail("command", "steps more than " + std::to_string(kLongestStep) + " cells: " +
                                  std::to_string(parameters[0]) + "," + std::to_string(parameters[1]));
    }
}

bool MotionCommand::stepsWithinReach(const char* name, int32_t dx, int32_t dy)
{
    if (!name || (std::strcmp(name, "move") != 0 && std::strcmp(name, "hop") != 0)) {
        return true;
    }
    // Each axis is tested by itself: (2, -2) passes and (3, 0) does not. Comparing with both
    // bounds avoids negating an offset, which would overflow for INT32_MIN.
    return dx >= -kLongestStep && dx <= kLongestStep && dy >= -kLongestStep && dy <= kLongestStep;
}

void MotionCommand::clampTime()
{
    // A wait runs no time backwards, and a step of no frames takes one:
    // queued negative, the time would leave the motion's wait below 0, or a
    // save holding what its load refuses.
    if (time < 0) {
        time = 0;
    }
}
