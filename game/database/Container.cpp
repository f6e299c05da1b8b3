#include "database/Container.h"

#include "database/ToolTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
constexpr Nml::NumberDeclaration kContainerNumbers[] = {
    {"position", 0, 0, INT32_MAX, 0, "the number of the cell a chest stands on, as its map's numbers hold it"},
};
const Nml::NumberTable kContainerTable("src/data/map/container.txt", "map.container", kContainerNumbers);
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
    const Nml::Attribute* attribute = element.findAttribute("money");
    money = attribute ? DataContext::boundedValue(*attribute, 0, 0, TableBounds::kMoney) : 0;
    attribute = element.findAttribute("tool");
    tool = attribute ? Database::instance()->tools().find(attribute->value(0)) : nullptr;
    if ((attribute = element.findAttribute("expression"))) {
        condition.compile(attribute->value(0));
    } else {
        condition.reset();
    }
}
