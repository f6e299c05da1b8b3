/*
 * Reads a percentage vector as fractions, so 50 becomes 0.5.
 */
#include "picture/draw/Percent.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/container/DocumentNumbers.h"

namespace Picture {

bool readPercentVector(const Nml::Element& element, const char* name, const DocumentTable& table,
                       Tarvik::Math::Vector3& out)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    if (!attribute) {
        return false;
    }
    // Reading into a local keeps out untouched when the value is refused.
    Tarvik::Math::Vector3 percent(0.0f, 0.0f, 0.0f);
    if (readVector(*attribute, table, percent)) {
        out.set(percent.x / 100.0f, percent.y / 100.0f, percent.z / 100.0f);
    }
    // Reports presence, so a refused value still gives true.
    return true;
}

} // namespace Picture
