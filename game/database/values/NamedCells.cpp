#include "database/values/NamedCells.h"

#include "database/values/DataContext.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"

void readNamedCells(int32_t* cells, int32_t count, CellName name, const Nml::Element& element,
                    const Nml::NumberTable& table)
{
    const TermTable* terms = TermTable::instance();
    for (int32_t i = 0; i < count; ++i) {
        // A missing cell is 0, whatever its declaration's range.
        const Nml::Attribute* attribute = element.findAttribute((terms->*name)(i));
        cells[i] = attribute ? DataContext::intValue(*attribute, table) : 0;
    }
}

void readNamedCells(int32_t* cells, int32_t count, CellName name, const Nml::Element& element, Nml::NumberCheck& check,
                    int32_t low, int32_t high)
{
    const TermTable* terms = TermTable::instance();
    for (int32_t i = 0; i < count; ++i) {
        cells[i] = check.read(element, (terms->*name)(i), 0, low, high);
    }
}

void writeNamedCells(const int32_t* cells, int32_t count, CellName name, Nml::Element& element)
{
    const TermTable* terms = TermTable::instance();
    for (int32_t i = 0; i < count; ++i) {
        element.addAttribute((terms->*name)(i), cells[i]);
    }
}
