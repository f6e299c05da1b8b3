#include "database/Site.h"

#include "database/SavedName.h"
#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void Database::Site::read(const Nml::Element& element)
{
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    requireReadableSavedName(name);
    file.assign(DataContext::fileName(DataContext::requireAttribute(element, "file")));
    position = DataContext::intValue(DataContext::requireAttribute(element, "position"));
    encounter.read(DataContext::requireChild(element, "encounter"));
    save = DataContext::intValue(DataContext::requireAttribute(element, "save"));
    BGM.assign(DataContext::requireAttribute(element, "BGM").value(0));
    spot = element.findAttribute("spot") != nullptr;
    if (const Nml::Attribute* attribute = element.findAttribute("scene")) {
        scene.assign(attribute->value(0));
    }
    // A plain number of degrees, not a percentage.
    if (const Nml::Attribute* attribute = element.findAttribute("angle")) {
        angle = DataContext::floatValue(*attribute);
    }
    const Nml::Attribute* attribute = element.findAttribute("print");
    print.assign(attribute ? attribute->value(0) : name.text());
}
