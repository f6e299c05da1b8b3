#pragma once

#include "database/values/ValueCells.h"

namespace Nml {
class Element;
class NumberCheck;
} // namespace Nml

// A level per skill school, by the term table's skill names; a level of 30
// is the top ("Max" on screen).
class SkillValues : public ValueCells<4> {
public:
    static constexpr int32_t kMaxLevel = 30;

    void read(const Nml::Element& element);
    // The same for a data table: each value a number within low..high.
    void read(const Nml::Element& element, int32_t low, int32_t high);
    // The same for a save: each value through the check, within low..high.
    void read(const Nml::Element& element, Nml::NumberCheck& check, int32_t low, int32_t high);
    void write(Nml::Element& element) const;

    // In a 96 x 80 window frame at (x, y): the school names, and from
    // (x + 64, y) the levels three characters wide, "Max" for the top level.
    // Drawn by the records' panels, in panels/StatusPanels.cpp.
    void draw(int32_t x, int32_t y) const;
};
