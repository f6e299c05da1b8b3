#pragma once

#include "database/values/ValueCells.h"

namespace Nml {
class Element;
class NumberCheck;
class NumberTable;
} // namespace Nml

// A level per skill school, by the term table's skill names; a level of 30
// is the top ("Max" on screen).
class SkillValues : public ValueCells<4> {
public:
    static constexpr int32_t kMaxLevel = 30;

    // Clears, then takes each school name present as an attribute, each by
    // the table's declaration of its name (a data table's record).
    void read(const Nml::Element& element, const Nml::NumberTable& table);
    // The same for a save: each value through the check, within low..high.
    void read(const Nml::Element& element, Nml::NumberCheck& check, int32_t low, int32_t high);
    void write(Nml::Element& element) const;

    // In a 96 x 80 window frame at (x, y): the school names, and from
    // (x + 64, y) the levels three characters wide, "Max" for the top level.
    // Drawn by the records' panels, in panels/StatusPanels.cpp.
    void draw(int32_t x, int32_t y) const;
};
