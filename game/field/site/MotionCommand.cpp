#include "field/site/MotionCommand.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"

MotionCommand::MotionCommand(const char* commandName, int32_t frames, int32_t p0, int32_t p1, int32_t p2, int32_t p3)
    : time(frames), parameters{p0, p1, p2, p3}
{
    name.assign(commandName ? commandName : "");
    clampWait();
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
    time = check.readInt(&attribute, 1);
    for (int32_t i = 0; i < kParameterCount; ++i) {
        parameters[i] = check.readInt(&attribute, 2 + i);
    }
    clampWait();
}

void MotionCommand::clampWait()
{
    // A wait runs no time backwards: queued negative, it would leave the
    // motion's wait below 0, which a save then holds and its load refuses.
    if (time < 0 && name.equals("wait")) {
        time = 0;
    }
}
