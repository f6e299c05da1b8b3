/*
 * Fills a site record from its element: the required keys and the encounter table, then the
 * optional "spot", "scene" and "angle", and last the print name. Position and save share one
 * number table, while the angle has its own, built from the declaration in the header.
 */
#include "database/Site.h"

#include "database/SavedName.h"
#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
constexpr Nml::NumberDeclaration kSitePlaceNumbers[] = {
    {"position", 0, 0, INT32_MAX, 0, "the number of the cell the party arrives on, as its map's numbers hold it", true},
    {"save", 0, 0, 2, 0, "where the camp saves: 0 nowhere, 1 and 2 the camp's two ways"},
};
const Nml::NumberTable kSitePlaceTable("src/data/map/list.txt", "site", kSitePlaceNumbers);
const Nml::NumberTable kSiteAngleTable("src/data/map/list.txt", "site", Database::Site::kAngleNumbers);
// clang-format on

} // namespace

void Database::Site::read(const Nml::Element& element)
{
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    requireReadableSavedName(name);
    file.assign(DataContext::fileName(DataContext::requireAttribute(element, "file")));
    position = DataContext::intValue(DataContext::requireAttribute(element, "position"), kSitePlaceTable);
    encounter.read(DataContext::requireChild(element, "encounter"));
    save = DataContext::intValue(DataContext::requireAttribute(element, "save"), kSitePlaceTable);
    BGM.assign(DataContext::requireAttribute(element, "BGM").value(0));
    // Presence alone counts, so the attribute turns the flag on whatever its value is.
    spot = element.findAttribute("spot") != nullptr;
    if (const Nml::Attribute* attribute = element.findAttribute("scene")) {
        scene.assign(attribute->value(0));
    }
    // A plain number of degrees, not a percentage.
    if (const Nml::Attribute* attribute = element.findAttribute("angle")) {
        // Without the attribute the angle keeps its default of 0, which adds no tilt.
        angle = DataContext::floatValue(*attribute, kSiteAngleTable);
    }
    const Nml::Attribute* attribute = element.findAttribute("print");
    // The site's own name stands in when "print" is missing, so the name must be assigned before
    // this.
    print.assign(attribute ? attribute->value(0) : name.text());
}
