#include "database/Container.h"

#include "database/ToolTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
// A chest stands on the first cell of its number, which its map must hold.
constexpr Nml::NumberDeclaration kContainerNumbers[] = {
    {"position", 0, 0, TableBounds::kCellNumber, 0, "the number of the cell a chest stands on", true},
    {"money", 0, 0, TableBounds::kMoney, 0, "the money a chest holds"},
};
// The chests of the map files; a script's createContainer registers the
// same numbers for its own (field/site/FieldCommands.cpp).
const Nml::NumberTable kContainerTable("src/data/map/container.txt", "site.map.container", kContainerNumbers);
// clang-format on

} // namespace

std::span<const Nml::NumberDeclaration> Database::Container::numbers()
{
    return kContainerNumbers;
}

void Database::Container::read(const Nml::Element& element)
{
    position = DataContext::intValue(DataContext::requireAttribute(element, "position"), kContainerTable);
    if (const Nml::Attribute* attribute = element.findAttribute("name")) {
        name.assign(attribute->value(0));
    } else {
        name.formatInt(position, 2, true);
    }
    money = DataContext::intValue(element, "money", kContainerTable);
    const Nml::Attribute* attribute = element.findAttribute("tool");
    tool = attribute ? Database::instance()->tools().find(attribute->value(0)) : nullptr;
    if ((attribute = element.findAttribute("expression"))) {
        condition.compile(attribute->value(0));
    } else {
        condition.reset();
    }
}
