/*
 * Feeds arbitrary text to the configuration reader and checks the result twice. The first object
 * must hold only values in range; it is then written out and read into a second object, which must
 * be valid too and match it in every option and binding. The first mismatch is named on stderr and
 * ends the check.
 */
#include "ConfigurationFuzzTarget.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/configuration/KeyBinding.h"
#include "foundation/text/String.h"

#include <cstdio>
#include <string>

namespace {

bool valid(const Configuration& c)
{
    for (int32_t i = 0; i < Configuration::kOptionCount; ++i) {
        const ConfigOption* option = c.option(i);
        // A value is an index into the choices: with 3 choices, 0 to 2 pass and 3 fails.
        if (option->value() < 0 || option->value() >= option->choices()) {
            std::fprintf(stderr, "%s reads %d of %d choices\n", option->name(), option->value(), option->choices());
            return false;
        }
    }
    for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
        const int32_t joystick = c.binding(i)->joystick();
        if (joystick < KeyBinding::kFirst || joystick > KeyBinding::kLast) {
            std::fprintf(stderr, "binding %d reads joystick button %d\n", i, joystick);
            return false;
        }
    }
    return c.windowSizeInEffect() == c.windowSize.value();
}

bool same(const Configuration& a, const Configuration& b)
{
    for (int32_t i = 0; i < Configuration::kOptionCount; ++i) {
        if (a.option(i)->value() != b.option(i)->value()) {
            std::fprintf(stderr, "%s does not read back\n", a.option(i)->name());
            return false;
        }
    }
    for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
        if (a.binding(i)->joystick() != b.binding(i)->joystick()) {
            std::fprintf(stderr, "binding %d does not read back\n", i);
            return false;
        }
    }
    return true;
}

} // namespace

bool configurationFuzzOneInput(const uint8_t* data, size_t size)
{
    // The file layer's text ends at the first NUL, as the reader gets it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Buttons are shared between calls, so resetting them keeps one input's result from depending
    // on the inputs before it.
    Buttons::setDefaults();
    Configuration read;
    read.readText(text.c_str());
    if (!valid(read)) {
        return false;
    }
    String written;
    read.toText(written);
    // A fresh object, so a setting that toText left out cannot survive from the first read and
    // hide the loss.
    Configuration back;
    back.readText(written.text());
    return valid(back) && same(read, back);
}
