#pragma once

#include "database/values/ValueCells.h"

namespace Nml {
class Element;
class NumberCheck;
class NumberTable;
} // namespace Nml

// The eight status values, in the order of the term table's status names.
// The named members refer to this set's own cells; copying copies values.
class StatusValues : public ValueCells<8> {
public:
    StatusValues();
    StatusValues(const StatusValues& q);
    StatusValues& operator=(const StatusValues& q);

    // Clears, then takes each status name present as an attribute, each by
    // the table's declaration of its name (a data table's record).
    void read(const Nml::Element& element, const Nml::NumberTable& table);
    // The same for a save: each value through the check, within low..high.
    void read(const Nml::Element& element, Nml::NumberCheck& check, int32_t low, int32_t high);
    // One attribute per status name, in list order.
    void write(Nml::Element& element) const;

    // Each cell = (1 - t) from + t to, truncated.
    void lerp(float t, const StatusValues& from, const StatusValues& to);
    // Each cell = (int)(cell x).
    void scale(float x);
    // The worth of the set: the largest value / 4 + third x fourth largest.
    int32_t rating() const;

    int32_t& HP;
    int32_t& SP;
    int32_t& EP;
    int32_t& strength;  // 腕力
    int32_t& agility;   // 敏捷
    int32_t& stamina;   // 体力
    int32_t& intellect; // 知力
    int32_t& spirit;    // 精神

    // In a 128 x 160 window frame at (x, y), a row 20 units apart per status:
    // its name, current's value, and the change to these values ("+" or "-"
    // and its size, green or red) when there is one.
    // Drawn by the records' panels, in panels/StatusPanels.cpp.
    void drawComparison(int32_t x, int32_t y, const StatusValues& current) const;
};
