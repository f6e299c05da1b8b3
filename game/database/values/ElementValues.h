#pragma once

#include "database/values/ValueCells.h"

namespace Nml {
class Attribute;
class Element;
class NumberTable;
} // namespace Nml

class StatusValues;

// Eight element values, or element flags (0 / 1), by use.
class ElementValues : public ValueCells<8> {
public:
    ElementValues();
    ElementValues(const ElementValues& q);
    ElementValues& operator=(const ElementValues& q);

    // Clears, then takes each element name present as an attribute, each by
    // the table's declaration of its name (a data table's record).
    void read(const Nml::Element& element, const Nml::NumberTable& table);
    // Clears, then sets the cell of each element the values name; a value
    // that names no element is a data error.
    void readFlags(const Nml::Attribute& attribute);

    // The physical four gain (3 stamina + strength) / 4, the others
    // (3 spirit + intellect) / 4.
    void addStatusDefense(const StatusValues& status);
    // The smallest of q's cells where this set is non-zero, never below 0;
    // 0 when no cell is.
    int32_t lowestFlagged(const ElementValues& q) const;

    int32_t& slash;  // 斬撃
    int32_t& blow;   // 打撃
    int32_t& shot;   // 射撃
    int32_t& impact; // 衝撃
    int32_t& heat;   // 熱
    int32_t& cold;   // 冷
    int32_t& sky;    // 天
    int32_t& earth;  // 地

    // The names in the label colour downward from (x, y), the values from
    // (x + 64, y), two characters wide, coloured by their sign (font 1).
    // Drawn by the records' panels, in panels/StatusPanels.cpp.
    void draw(int32_t x, int32_t y) const;
};
