#pragma once

#include "foundation/text/ConstString.h"

#include <cstdint>

namespace Nml {
class Element;
struct NumberDeclaration;
} // namespace Nml

// One option of the configuration: its key in "config.ini", the number of
// choices and the current choice 0 .. choices - 1.
class ConfigOption {
public:
    ConfigOption() : mValue(0), mChoices(1) {}

    // The choices are those of the option's declaration in "config.ini".
    void set(const Nml::NumberDeclaration& number, int32_t value);

    const char* name() const { return mName.text(); }
    int32_t value() const { return mValue; }
    int32_t choices() const { return mChoices; }

    // Steps past either end wrap round to the other, as the options screen
    // moves through the choices.
    void setValue(int32_t value);

    // Takes the first value of the attribute named like the option when it is
    // a number among the choices; anything else leaves the value alone.
    void read(const Nml::Element& element);
    void write(Nml::Element& element) const;

private:
    const Nml::NumberDeclaration* mNumber = nullptr;
    ConstString mName;
    int32_t mValue;
    int32_t mChoices;
};

// Reads the first value of a hand-edited attribute by its declaration; false
// when the attribute is missing or has no value, and, with one line naming
// the file, the attribute and the text, when the value holds no digit at
// all (the number reader would take such junk as 0), is no number the reader
// holds or lies outside the declared range. The attribute's name is the
// one given, which a declaration of every other key stands for.
bool readConfigNumber(const Nml::Element& element, const char* name, const Nml::NumberDeclaration& number,
                      int32_t& out);
