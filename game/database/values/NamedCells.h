#pragma once

#include <cstdint>

namespace Nml {
class Element;
class NumberCheck;
class NumberTable;
} // namespace Nml

class TermTable;

// The names of a value set's cells: one of the term table's name lists.
using CellName = const char* (TermTable::*)(int32_t) const;

// Clears the cells, then sets each one whose name is an attribute of the
// element to that attribute's first value; other attributes are ignored. For
// a data table: each value read by the table's declaration of the cell's
// name, so that one that is no number or lies outside its range stops the
// load, naming the record (DataContext).
void readNamedCells(int32_t* cells, int32_t count, CellName name, const Nml::Element& element,
                    const Nml::NumberTable& table);
// readNamedCells for a save: each value read once through the check, within
// low..high; a cell that fails reads as 0.
void readNamedCells(int32_t* cells, int32_t count, CellName name, const Nml::Element& element, Nml::NumberCheck& check,
                    int32_t low, int32_t high);
// One attribute per cell, in list order, holding its decimal value.
void writeNamedCells(const int32_t* cells, int32_t count, CellName name, Nml::Element& element);
